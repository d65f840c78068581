// installed_window_test.cpp: the installed game, started through its desktop entry's launcher from another folder, shows its window, is grouped with its entry and opens its tunes.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include "xvfb_server.h"

namespace {

// The value of a key of the desktop entry, "" when it has none.
QString DesktopKey(const QString& entry, const QString& key) {
  QFile f(entry);
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return "";
  for (const QString& line : QString::fromUtf8(f.readAll()).split('\n')) {
    if (line.startsWith(key + "=")) return line.mid(key.size() + 1);
  }
  return "";
}

// Names of the files opened in a folder since the watch began.
class OpenWatch {
public:
  explicit OpenWatch(const QString& folder) {
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ >= 0) inotify_add_watch(fd_, QFile::encodeName(folder).constData(), IN_OPEN);
  }
  ~OpenWatch() {
    if (fd_ >= 0) ::close(fd_);
  }
  OpenWatch(const OpenWatch&) = delete;
  OpenWatch& operator=(const OpenWatch&) = delete;

  const QSet<QString>& Opened() {
    alignas(inotify_event) char buffer[4096];
    ssize_t n;
    while (fd_ >= 0 && (n = ::read(fd_, buffer, sizeof buffer)) > 0) {
      for (char* p = buffer; p < buffer + n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(p);
        if (event->len > 0) opened_.insert(QFile::decodeName(event->name));
        p += sizeof(inotify_event) + event->len;
      }
    }
    return opened_;
  }

private:
  int fd_ = -1;
  QSet<QString> opened_;
};

class InstalledGame : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dest.isValid());
    ASSERT_TRUE(elsewhere.isValid());
    QProcess install;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DESTDIR", dest.path());
    install.setProcessEnvironment(env);
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start("cmake", {"--install", WIRANGGA_BUILD_DIR, "--prefix", "/usr"});
    ASSERT_TRUE(install.waitForFinished(120000));
    ASSERT_EQ(install.exitCode(), 0) << install.readAll().toStdString();
    entry = dest.path() + "/usr/share/applications/" WIRANGGA_APP_ID ".desktop";
    ASSERT_TRUE(QFile::exists(entry));
  }
  void TearDown() override {
    if (program.state() != QProcess::NotRunning) {
      program.kill();
      program.waitForFinished(5000);
    }
  }

  QTemporaryDir dest;
  QTemporaryDir elsewhere;
  QString entry;
  QProcess program;
};

TEST_F(InstalledGame, StartsFromItsEntrysLauncherInAnotherFolderCarriesItsClassAndIconsAndOpensTheInstalledTunes) {
  XvfbServer x;
  ASSERT_TRUE(x.Ready()) << "Xvfb did not start";
  // The entry names the launcher by its place on the target system; here
  // that place lies under DESTDIR.
  const QString exec = DesktopKey(entry, "Exec");
  ASSERT_TRUE(exec.startsWith('/')) << exec.toStdString();
  const QString launcher = dest.path() + exec;
  ASSERT_TRUE(QFileInfo(launcher).isSymLink()) << launcher.toStdString();

  OpenWatch tunes(dest.path() + "/usr/share/games/wirangga/Music");
  program.setProcessEnvironment(x.ProgramEnvironment());
  program.setWorkingDirectory(elsewhere.path());
  program.setProcessChannelMode(QProcess::ForwardedChannels);
  program.start(launcher, {});
  ASSERT_TRUE(program.waitForStarted(10000));

  QString window;
  QDeadlineTimer deadline(60000);
  while (window.isEmpty() && !deadline.hasExpired()) {
    window = x.RunTool("xdotool", {"search", "--onlyvisible", "--name", "^Wirangga 1\\.0$"}).section('\n', 0, 0);
    if (window.isEmpty()) QThread::msleep(100);
  }
  ASSERT_FALSE(window.isEmpty()) << "no window titled Wirangga 1.0 appeared";

  // A dock groups the window with the entry by the class of WM_CLASS.
  const QString wmClass = x.RunTool("xprop", {"-id", window, "WM_CLASS"});
  const QRegularExpressionMatch names = QRegularExpression("= \"([^\"]*)\", \"([^\"]*)\"").match(wmClass);
  ASSERT_TRUE(names.hasMatch()) << wmClass.toStdString();
  EXPECT_EQ(names.captured(2), DesktopKey(entry, "StartupWMClass"));

  // The window carries the whole icon set once its first frame is up (xprop
  // would cut so long a property short without -len).
  const QList<int> sizes = {16, 22, 24, 32, 48, 64, 128, 256};
  QString icons;
  auto whole = [&icons, &sizes] {
    return std::all_of(sizes.begin(), sizes.end(), [&icons](int size) { return icons.contains(QString("Icon (%1 x %1)").arg(size)); });
  };
  deadline.setRemainingTime(10000);
  do {
    icons = x.RunTool("xprop", {"-id", window, "-len", "100000000", "_NET_WM_ICON"});
    if (!whole()) QThread::msleep(100);
  } while (!whole() && !deadline.hasExpired());
  for (int size : sizes) {
    EXPECT_TRUE(icons.contains(QString("Icon (%1 x %1)").arg(size))) << "no " << size << " pixel icon";
  }

  // The first tune is read from the installed tree, reached through the
  // Music link beside the program, once the SoundFont is loaded.
  deadline.setRemainingTime(60000);
  while (!tunes.Opened().contains("Music1.mid") && !deadline.hasExpired()) QThread::msleep(100);
  EXPECT_TRUE(tunes.Opened().contains("Music1.mid"));

  // It writes nothing into the folder it was started from.
  EXPECT_TRUE(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  QCoreApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
