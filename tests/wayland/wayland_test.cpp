// wayland_test.cpp: the built program on a headless Wayland compositor (weston) through Qt's Wayland platform: it draws its board, prints nothing and ends cleanly.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <optional>

#include "generated_pictures.h"
#include "private_pulse.h"
#include "screen_pits.h"
#include "xvfb_server.h"

namespace {

// The client area under the menu bar and the pits in it, as the window
// tests under Xvfb know them.
constexpr int kClientWidth = 429;
constexpr int kClientHeight = 403;
const char kSocket[] = "wayland-wirangga";
// What Qt's Wayland platform prints, before it ends the program with
// status 1, once the compositor has gone: once, or once from each of the
// two threads that find the connection broken at the same time.
const char kConnectionBroke[] = "The Wayland connection broke. Did the Wayland compositor die?\n";

// Whether the text is nothing but Qt's line, once or more.
bool OnlyConnectionBroke(std::string text) {
  const std::string line = kConnectionBroke;
  while (text.rfind(line, 0) == 0) text.erase(0, line.size());
  return text.empty();
}

QString ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
}

// A child that dies with the test, should the test itself be killed (by
// CTest's time limit, say) before it could stop it.
void DiesWithTheTest(QProcess& p) {
  p.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

class OnWayland : public ::testing::Test {
protected:
  void SetUp() override {
    for (const char* tool : {"weston", "weston-screenshooter"}) {
      if (QStandardPaths::findExecutable(tool).isEmpty()) GTEST_SKIP() << tool << " is not installed";
    }
    ASSERT_TRUE(dir.isValid());
    // Qt warns of a runtime folder that others may read.
    ASSERT_EQ(chmod(dir.path().toLocal8Bit().constData(), 0700), 0);
    ASSERT_TRUE(QDir(dir.path()).mkpath("shots"));

    // The pixman renderer: the headless backend draws nothing without one,
    // and its screenshots would come out blank. --debug lets the
    // screenshooter in. An idle time of 0 never blanks the output. The
    // shell's fade from black at start-up and its animations stay off: a
    // screenshot taken during them (a loaded machine draws them out) shows
    // the board dimmed. The user's weston.ini is not read.
    QFile config(dir.filePath("weston.ini"));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write("[shell]\nstartup-animation=none\nanimation=none\nclose-animation=none\nfocus-animation=none\n");
    config.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET"}) env.remove(name);
    env.insert("XDG_RUNTIME_DIR", dir.path());
    weston.setProcessEnvironment(env);
    DiesWithTheTest(weston);
    weston.setProcessChannelMode(QProcess::MergedChannels);
    weston.setStandardOutputFile(dir.filePath("weston.log"));
    weston.start("weston", {"--backend=headless-backend.so", "--use-pixman", "--width=1024", "--height=768",
                            QString("--socket=%1").arg(kSocket), "--idle-time=0", "--debug",
                            "--config=" + config.fileName()});
    ASSERT_TRUE(weston.waitForStarted(10000)) << "weston did not start";
    ASSERT_TRUE(WaitFor(
        [&] { return weston.state() != QProcess::Running || QFile::exists(dir.filePath(kSocket)); }, 30000));
    ASSERT_EQ(weston.state(), QProcess::Running) << "weston ended at once:\n" << WestonLog();
    ASSERT_TRUE(QFile::exists(dir.filePath(kSocket))) << "weston opened no socket:\n" << WestonLog();
  }
  void TearDown() override {
    StopProcess(program);
    StopProcess(weston);
  }

  std::string WestonLog() const { return ReadAll(dir.filePath("weston.log")).toStdString(); }
  std::string Out() const { return ReadAll(dir.filePath("program.out")).toStdString(); }
  std::string Err() const { return ReadAll(dir.filePath("program.err")).toStdString(); }

  // The game as a desktop starts it, Qt choosing Wayland; nothing asks Qt
  // to keep its messages quiet. A desktop has a sound server too: without
  // one the game says that it plays on silently.
  void StartProgram() {
    ASSERT_TRUE(pulse.Up()) << "the private PulseAudio server did not start";
    QProcessEnvironment env = DesktopEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_SOCKET", "QT_LOGGING_RULES", "QT_DEBUG_PLUGINS", "QT_SCALE_FACTOR",
                             "QT_SCREEN_SCALE_FACTORS", "QT_WAYLAND_DISABLE_WINDOWDECORATION",
                             "QT_QPA_PLATFORMTHEME"}) {
      env.remove(name);
    }
    for (const auto& [name, value] : pulse.Changes()) {
      env.insert(QString::fromStdString(name), QString::fromStdString(value));
    }
    // The runtime folder is weston's: the sound server's socket is named.
    env.insert("XDG_RUNTIME_DIR", dir.path());
    env.insert("PULSE_SERVER", QString::fromStdString("unix:" + pulse.Home() + "/pulse/native"));
    env.insert("WAYLAND_DISPLAY", kSocket);
    env.insert("QT_QPA_PLATFORM", "wayland");
    program.setProcessEnvironment(env);
    DiesWithTheTest(program);
    program.setStandardOutputFile(dir.filePath("program.out"));
    program.setStandardErrorFile(dir.filePath("program.err"));
    program.start(WIRANGGA_PROGRAM, {});
    ASSERT_TRUE(program.waitForStarted(10000));
  }

  // The whole output as weston shows it, null when the screenshooter
  // failed. It names its file after the second it was taken, in the
  // folder it runs in.
  QImage Screenshot() {
    QDir shots(dir.filePath("shots"));
    for (const QString& old : shots.entryList(QDir::Files)) shots.remove(old);
    QProcess shooter;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.insert("XDG_RUNTIME_DIR", dir.path());
    env.insert("WAYLAND_DISPLAY", kSocket);
    shooter.setProcessEnvironment(env);
    shooter.setWorkingDirectory(shots.path());
    shooter.setProcessChannelMode(QProcess::MergedChannels);
    shooter.start("weston-screenshooter", {});
    if (!shooter.waitForFinished(20000)) {
      StopProcess(shooter);
      return {};
    }
    const QStringList files = shots.entryList({"*.png"}, QDir::Files);
    if (shooter.exitCode() != 0 || files.isEmpty()) return {};
    return QImage(shots.filePath(files.first())).convertToFormat(QImage::Format_RGB32);
  }

  // Where the game's client area lies on the screen: the board picture lies
  // at its corner, cut at the edges, so the top and left strips of the
  // client area show the picture pixel for pixel.
  std::optional<QPoint> FindClientArea(const QImage& shot) const {
    const QImage top = cut.copy(0, 0, kClientWidth, 10), left = cut.copy(0, 0, 20, 300);
    const QRgb corner = cut.pixel(0, 0), along = cut.pixel(100, 5);
    auto alike = [](QRgb a, QRgb b) {
      return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) <= 12;
    };
    for (int y = 0; y + kClientHeight <= shot.height(); ++y) {
      for (int x = 0; x + kClientWidth <= shot.width(); ++x) {
        if (!alike(shot.pixel(x, y), corner) || !alike(shot.pixel(x + 100, y + 5), along)) continue;
        if (MeanDifference(shot.copy(x, y, top.width(), top.height()), top) < 4 &&
            MeanDifference(shot.copy(x, y, left.width(), left.height()), left) < 4) {
          return QPoint(x, y);
        }
      }
    }
    return std::nullopt;
  }

  // A pit with the plain stone on it, as the game draws it before the
  // first game.
  QImage ExpectedPit(int i) const {
    QImage area = board.copy(QRect(PitCorner(i), QSize(44, 44)));
    QPainter painter(&area);
    painter.drawImage(0, 0, stone);
    painter.end();
    return area.convertToFormat(QImage::Format_RGB32);
  }

  private_pulse::Server pulse;
  QTemporaryDir dir{QDir::tempPath() + "/wirangga-wayland-XXXXXX"};
  QProcess weston;
  QProcess program;
  const QImage board = GeneratedPicture("board.png").convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const QImage stone = GeneratedPicture("stone1.png");
  const QImage cut = board.copy(0, 0, kClientWidth, kClientHeight).convertToFormat(QImage::Format_RGB32);
};

// Headless weston 10 has no seat (no keyboard, no pointer) and Debian ships
// no module that makes one, so nothing here can send the game a key or a
// click, nor close its window the way a person would: no move is played.
// The game is left to end the way a Wayland client ends when its session
// does: weston stops, Qt's Wayland platform finds the connection gone and
// ends the program. That is clean when the program ends by itself, promptly,
// through exit (no signal: no crash, no abort), whatever status Qt's
// Wayland platform gives a lost compositor (1 in Qt 6.4, 255 in 6.8), and
// says nothing but Qt's line about the lost
// connection. Any warning while it ran, Qt's Wayland plugin's included,
// fails the test: the window's centring, for one, must stay silent where
// the compositor places windows.
TEST_F(OnWayland, DrawsTheBoardPrintsNothingAndEndsCleanlyWithTheCompositor) {
  ASSERT_FALSE(board.isNull());
  ASSERT_FALSE(stone.isNull());
  StartProgram();

  // The first frame may still be on its way: look again until it is there.
  QImage shot;
  std::optional<QPoint> at;
  const bool seen = WaitFor(
      [&] {
        if (program.state() != QProcess::Running) return true;
        shot = Screenshot();
        return !shot.isNull() && (at = FindClientArea(shot)).has_value() &&
               MeanDifference(shot.copy(QRect(*at + PitCorner(0), QSize(44, 44))), ExpectedPit(0)) < 4;
      },
      60000);
  const QString shotPath = QString("%1/wirangga_wayland.png").arg(QCoreApplication::applicationDirPath());
  if (!shot.isNull()) shot.save(shotPath);
  ASSERT_EQ(program.state(), QProcess::Running)
      << "the program ended by itself, status " << program.exitCode() << "; it printed:\n"
      << Out() << Err();
  ASSERT_FALSE(shot.isNull()) << "weston-screenshooter gave no picture; weston's log:\n" << WestonLog();
  ASSERT_TRUE(seen && at) << "the screen shows no board with its stones: see " << shotPath.toStdString()
                          << "; the program printed:\n"
                          << Out() << Err();

  // Before the first game every pit shows the plain stone.
  const QImage shown = shot.copy(QRect(*at, QSize(kClientWidth, kClientHeight)));
  for (int i = 0; i < 13; ++i) {
    EXPECT_LT(MeanDifference(shown.copy(QRect(PitCorner(i), QSize(44, 44))), ExpectedPit(i)), 4)
        << "pit " << i + 1 << " does not show the plain stone: see " << shotPath.toStdString();
  }
  // The bottom-right corner too: the whole client area is drawn, not only
  // its top.
  const QRect corner(409, 360, 20, 20);
  EXPECT_LT(MeanDifference(shown.copy(corner), cut.copy(corner)), 4) << "the board's bottom-right corner is not drawn";

  // The audio comes up after the first frame and the first tune's steps
  // after that: give them time to say anything they would say.
  QThread::msleep(3000);
  EXPECT_EQ(program.state(), QProcess::Running);
  const std::string out = Out(), err = Err();
  EXPECT_EQ(out, "") << "the program printed on standard output";
  EXPECT_EQ(err, "") << "the program printed on standard error";

  weston.terminate();
  ASSERT_TRUE(program.waitForFinished(20000)) << "the program went on after the compositor ended";
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "the program died of a signal";
  EXPECT_EQ(Out().substr(out.size()), "") << "the program printed on standard output at its end";
  const std::string lastWords = Err().substr(err.size());
  EXPECT_TRUE(OnlyConnectionBroke(lastWords))
      << "the program printed at its end more than Qt's line about the lost compositor:\n"
      << lastWords;
  EXPECT_TRUE(weston.waitForFinished(10000)) << "weston went on after SIGTERM";
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  QCoreApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
