// program_xvfb_test.cpp: the built program under a real X server, played and closed with real key and window events.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <functional>
#include <optional>

#include "game.h"
#include "generated_pictures.h"
#include "private_pulse.h"
#include "recording_board_view.h"
#include "x_windows.h"
#include "xvfb_server.h"
#include "screen_pits.h"

namespace {

constexpr int kClientHeight = 403;

QString FindWindow(const XvfbServer& x, const QString& namePattern) {
  return x.RunTool("xdotool", {"search", "--onlyvisible", "--name", namePattern}).section('\n', 0, 0).trimmed();
}

// Asks a window to close as a window manager's close box does: the
// WM_DELETE_WINDOW message of its WM_PROTOCOLS.
bool SendCloseRequest(const XvfbServer& x, const QString& window) {
  xcb_connection_t* c = xcb_connect(x.Display().toLatin1().constData(), nullptr);
  if (!c || xcb_connection_has_error(c)) return false;
  x_windows::RequestClose(c, window.toUInt());
  // A round trip before leaving: the server has then handled the request.
  // Leaving right after sending lost it now and then.
  xcb_get_input_focus_reply_t* sync = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
  const bool ok = sync != nullptr;
  free(sync);
  xcb_disconnect(c);
  return ok;
}

// One human turn of the plan: the pits to choose in order (the last one is
// the move; any before it are choices that the next one restarts), and the
// pits that are empty once Dez has answered (or the game is over).
struct Turn {
  std::vector<int> choose;
  std::vector<int> emptyAfter;
};

// Plays the game ahead on the engine alone: the human takes the lowest stone
// left, the first time after choosing pit 7 and changing their mind.
std::vector<Turn> PlanGame() {
  RecordingBoardView view;
  Game game(view);
  game.NewGame();
  for (int t = 0; t < 13; ++t) game.Timer1_Timer();
  std::vector<Turn> turns;
  while (!game.state().Gamesselesai) {
    Turn turn;
    int lowest = 1;
    while (game.state().StoneAt[lowest] == 0) ++lowest;
    if (turns.empty() && lowest != 7 && lowest != 6 && lowest != 8) turn.choose.push_back(7);
    turn.choose.push_back(lowest);
    for (int pit : turn.choose) game.ChooseStone(static_cast<std::int16_t>(pit));
    game.ConfirmMove();
    if (!game.state().Gamesselesai) {
      for (int t = 0; t < 3; ++t) game.Timer3_Timer();
    }
    for (int i = 1; i <= 13; ++i) {
      if (game.state().StoneAt[i] == 0) turn.emptyAfter.push_back(i);
    }
    turns.push_back(turn);
  }
  return turns;
}

class Program : public ::testing::Test {
protected:
  // Starts the program, beside a sound server of its own when asked (and
  // PulseAudio is installed); its standard error goes to a file that
  // TearDown reads.
  void Start(bool withSound = false) {
    ASSERT_TRUE(x.Ready()) << "Xvfb did not start";
    QProcessEnvironment env = x.ProgramEnvironment();
    if (withSound && sound.emplace().Up()) {
      for (const auto& [name, value] : sound->Changes()) {
        if (value.empty()) {
          env.remove(QString::fromStdString(name));
        } else {
          env.insert(QString::fromStdString(name), QString::fromStdString(value));
        }
      }
    }
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    program.setStandardErrorFile(errorsFile());
    program.start(WIRANGGA_PROGRAM, {});
    ASSERT_TRUE(program.waitForStarted(10000));
    ASSERT_TRUE(WaitFor([&] { return !(window = FindWindow(x, "^Wirangga 1\\.0$")).isEmpty(); }, 60000))
        << "no window titled Wirangga 1.0 appeared";
    // The pointer stays out of the way, in the screen's corner; the keys go
    // to the window.
    x.RunTool("xdotool", {"mousemove", "0", "0"});
    Focus(window);
  }
  // twm as the window manager, when it is installed.
  void StartWindowManager() {
    const QString twm = QStandardPaths::findExecutable("twm");
    if (twm.isEmpty()) return;
    ASSERT_TRUE(x.Ready());
    QFile rc(wmDir.path() + "/twmrc");
    ASSERT_TRUE(rc.open(QIODevice::WriteOnly));
    // Windows go where they ask to go, with a title bar and no border (the
    // border of X itself would lie outside the frame that the program sees).
    rc.write("UsePPosition \"on\"\nBorderWidth 0\nTitleFont \"fixed\"\n");
    rc.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", x.Display());
    wm.setProcessEnvironment(env);
    wm.setStandardOutputFile(QProcess::nullDevice());
    wm.start(twm, {"-f", rc.fileName()});
    ASSERT_TRUE(wm.waitForStarted(10000));
    QThread::msleep(500);
  }
  // Whatever the program printed is passed on; a sanitizer's report in it
  // fails the test, even when the program went on or was killed.
  void TearDown() override {
    for (QProcess* p : {&program, &wm}) {
      if (p->state() != QProcess::NotRunning) {
        p->kill();
        p->waitForFinished(5000);
      }
    }
    QFile errors(errorsFile());
    if (!errors.open(QIODevice::ReadOnly)) return;
    const QByteArray text = errors.readAll();
    std::fwrite(text.constData(), 1, text.size(), stderr);
    for (const char* mark : {"Sanitizer", "runtime error"}) {
      EXPECT_FALSE(text.contains(mark)) << "the program's standard error holds a report of " << mark;
    }
  }
  QString errorsFile() const { return wmDir.path() + "/errors"; }
  void Focus(const QString& w) { x.RunTool("xdotool", {"windowfocus", "--sync", w}); }
  // Real key events, as a keyboard makes them (XTEST), with a short gap
  // between them as a quick typist leaves.
  void Keys(const QStringList& keys) {
    QStringList args = {"key", "--delay", "60"};
    args += keys;
    x.RunTool("xdotool", args);
  }

  // Whether the pit shows a stone on the screen: its middle differs from the
  // bare board there. Only the middle is looked at: the cursor's ring lies
  // around the stone.
  bool ShowsStone(const QImage& client, int pit) const {
    const QRect middle(PitCorner(pit - 1) + QPoint(12, 12), QSize(20, 20));
    return MeanDifference(client.copy(middle), bareBoard.copy(middle)) > 8;
  }
  // The captions on the menu bar that are drawn in black, as runs of dark
  // columns: a greyed caption has no dark pixel. With the music on, all four
  // are black; with it off, "&Song" is greyed and three are. -1 while the
  // window cannot be read.
  int BlackCaptions() {
    const QImage shot = x.Screenshot(window);
    if (shot.isNull() || shot.height() <= kClientHeight) return -1;
    int runs = 0, gap = shot.width();
    for (int col = 0; col < shot.width(); ++col) {
      bool dark = false;
      for (int row = 0; row < shot.height() - kClientHeight && !dark; ++row) dark = qGray(shot.pixel(col, row)) < 80;
      if (dark && gap > 6) ++runs;  // letters of one caption lie closer together
      gap = dark ? 0 : gap + 1;
    }
    return runs;
  }
  // The window of the menu that is open: the program's other mapped window
  // titled with its bare name (xdotool does not list menus); "" when none.
  QString OpenMenu() {
    const QString tree = x.RunTool("xwininfo", {"-root", "-children"});
    static const QRegularExpression menuWindow("(0x[0-9a-f]+) \"Wirangga\": \\(\"wirangga\"");
    for (auto match = menuWindow.globalMatch(tree); match.hasNext();) {
      const QString id = match.next().captured(1);
      if (x.RunTool("xwininfo", {"-id", id}).contains("IsViewable")) return id;
    }
    return "";
  }
  // Opens "&Song" as a player does, with Alt+S twice (Settings comes first
  // and Song shares its letter), each key once the program has shown what
  // the last one did: the menu's window, "" when it did not open.
  QString OpenSongMenu() {
    Keys({"alt+s"});
    QString settings, song;
    if (!WaitFor([&] { return !(settings = OpenMenu()).isEmpty(); }, 10000)) return "";
    Keys({"alt+s"});
    if (!WaitFor([&] { return (song = OpenMenu()) != settings && !song.isEmpty(); }, 10000)) return "";
    return song;
  }
  // Escape until no menu is open and the menu bar has let go of the keys.
  void CloseMenus() {
    Keys({"Escape"});
    WaitFor([&] { return OpenMenu().isEmpty(); }, 10000);
    Keys({"Escape"});
  }
  // The tune checked in "&Song", 1..4, as the menu shows it: the row whose
  // box holds the most dark pixels (an empty box has only a grey outline).
  // 0 while the menu cannot be read.
  int CheckedTune() {
    const QString menu = OpenSongMenu();
    const QImage shot = menu.isEmpty() ? QImage() : x.Screenshot(menu);
    CloseMenus();
    if (shot.isNull()) return 0;
    constexpr int kTunes = 4;
    constexpr int kBoxColumns = 30;  // the boxes lie at the rows' left
    int checked = 0, mostDark = 0;
    for (int tune = 1; tune <= kTunes; ++tune) {
      int dark = 0;
      for (int y = (tune - 1) * shot.height() / kTunes; y < tune * shot.height() / kTunes; ++y) {
        for (int col = 0; col < std::min(kBoxColumns, shot.width()); ++col) dark += qGray(shot.pixel(col, y)) < 60;
      }
      if (dark > mostDark) {
        mostDark = dark;
        checked = tune;
      }
    }
    return checked;
  }
  QImage Client() {
    const QImage shot = x.Screenshot(window);
    if (shot.isNull()) return {};
    return shot.copy(0, shot.height() - kClientHeight, shot.width(), kClientHeight);
  }
  // Waits until exactly the given pits show no stone; else tells what the
  // board shows and keeps its picture beside the test.
  bool WaitForEmpty(const std::vector<int>& empty) {
    QImage client;
    const bool reached = WaitFor(
        [&] {
          client = Client();
          if (client.isNull()) return false;
          for (int i = 1; i <= 13; ++i) {
            const bool shouldBeEmpty = std::find(empty.begin(), empty.end(), i) != empty.end();
            if (ShowsStone(client, i) == shouldBeEmpty) return false;
          }
          return true;
        },
        30000);
    if (!reached) {
      QString shown, wanted;
      for (int i = 1; i <= 13; ++i) {
        shown += client.isNull() ? "?" : ShowsStone(client, i) ? "o" : ".";
        wanted += std::find(empty.begin(), empty.end(), i) != empty.end() ? "." : "o";
      }
      ADD_FAILURE() << "pits 1..13 show " << shown.toStdString() << ", expected " << wanted.toStdString();
      client.save(QString("%1/wirangga_keys_board.png").arg(QCoreApplication::applicationDirPath()));
    }
    return reached;
  }

  XvfbServer x;
  std::optional<private_pulse::Server> sound;  // outlives the program: TearDown ends it first
  QProcess program;
  QTemporaryDir wmDir;
  QProcess wm;
  QString window;
  QImage bareBoard = GeneratedPicture("board.png").convertToFormat(QImage::Format_RGB32);
};

TEST_F(Program, TheExitCommandFromTheKeyboardEndsTheProcess) {
  Start();
  Keys({"alt+m", "i"});
  QString box;
  ASSERT_TRUE(WaitFor([&] { return !(box = FindWindow(x, "^I know what you did in bathroom$")).isEmpty(); }, 20000))
      << "the exit question did not open";
  Focus(box);
  Keys({"Return"});  // Yes, the first button, is the default
  ASSERT_TRUE(program.waitForFinished(20000)) << "the program went on after the exit command";
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0);
}

// The whole game from the keyboard: Alt alone reaches the menu bar, Down
// opens "&Menu", P starts the game; arrows, Space and Return play it. Dez
// wins and its victory window opens. The main window is then closed: the
// program lives on with the victory window until that is clicked away.
TEST_F(Program, AGameAgainstDezPlayedWithTheKeyboardThenTheVictoryWindowKeepsTheProgramUntilClickedAway) {
  ASSERT_FALSE(bareBoard.isNull());
  const std::vector<Turn> plan = PlanGame();
  ASSERT_FALSE(plan.empty());
  Start();

  Keys({"alt"});
  Keys({"Down", "p"});
  // Before the first game the board shows thirteen stones too: first the
  // new game's empty pit 13 (it stays empty through most of the reveal),
  // then the reveal's end with its stone.
  ASSERT_TRUE(WaitFor(
      [&] {
        const QImage client = Client();
        return !client.isNull() && !ShowsStone(client, 13);
      },
      30000))
      << "the game did not start";
  ASSERT_TRUE(WaitForEmpty({})) << "the reveal did not end";
  Keys({"Return"});  // nothing chosen: nothing happens

  int cursor = 1;
  std::vector<int> emptyBefore;
  for (const Turn& turn : plan) {
    QStringList keys;
    for (int pit : turn.choose) {
      for (; cursor != pit; cursor = cursor % 13 + 1) keys << "Right";
      keys << "space";
    }
    keys << "Return";
    Keys(keys);
    // Dez's last move opens the victory window over the board: the board is
    // looked at only while the game goes on.
    if (&turn != &plan.back()) {
      ASSERT_TRUE(WaitForEmpty(turn.emptyAfter)) << "the board did not come to the planned position";
    }
  }

  QString victory;
  ASSERT_TRUE(WaitFor([&] { return !(victory = FindWindow(x, "^Form3$")).isEmpty(); }, 20000))
      << "Dez's victory window did not open";

  // A player's click on the close box comes once the victory window is up.
  QThread::msleep(1000);
  ASSERT_TRUE(SendCloseRequest(x, window));
  ASSERT_TRUE(WaitFor([&] { return FindWindow(x, "^Wirangga 1\\.0$").isEmpty(); }, 20000))
      << "the main window did not close";
  QThread::msleep(1500);
  EXPECT_EQ(program.state(), QProcess::Running) << "the program ended with the victory window still open";
  EXPECT_FALSE(FindWindow(x, "^Form3$").isEmpty());

  x.RunTool("xdotool", {"mousemove", "--window", victory, "60", "60", "click", "1"});
  ASSERT_TRUE(program.waitForFinished(20000)) << "the program went on after the victory window was clicked away";
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0);
}

// "&Settings" and "&Song" share the letter S, and switching the music off
// greys Song. Right after that, Alt+S must still open Settings, so that
// Alt+S, M, L brings the music back at the first try; three times over, one
// key per step, under a window manager as on a desktop (without one when
// twm is missing).
TEST_F(Program, TheMusicGoesOffAndOnAgainFromTheKeyboardAtTheFirstTryEachTime) {
  ASSERT_NO_FATAL_FAILURE(StartWindowManager());
  Start(/*withSound=*/true);
  int captions = -1;
  ASSERT_TRUE(WaitFor([&] { return (captions = BlackCaptions()) == 4; }, 30000))
      << "the menu bar shows " << captions << " captions in black, expected all four";
  for (int round = 1; round <= 3; ++round) {
    Keys({"alt+s", "m", "o"});
    ASSERT_TRUE(WaitFor([&] { return (captions = BlackCaptions()) == 3; }, 20000))
        << "round " << round << ": the music did not go off (Song is not greyed); " << captions
        << " captions in black";
    Keys({"alt+s", "m", "l"});
    ASSERT_TRUE(WaitFor([&] { return (captions = BlackCaptions()) == 4; }, 20000))
        << "round " << round << ": the music did not come on again (Song stays greyed); " << captions
        << " captions in black";
  }
}

// Each tune chosen in turn from "&Song" (Alt+S twice: Settings, then Song,
// which shares its letter), one right after the other, beside a sound
// server: each choice stops the tune that plays and starts the next while
// the audio's threads are still busy with the last. The menu then shows the
// last choice checked, and the program closes cleanly.
TEST_F(Program, EachTuneChosenInTurnFromTheSongMenuThenTheWindowClosesCleanly) {
  Start(/*withSound=*/true);
  int captions = -1;
  ASSERT_TRUE(WaitFor([&] { return (captions = BlackCaptions()) == 4; }, 30000))
      << "the menu bar shows " << captions << " captions in black, expected all four";
  ASSERT_EQ(CheckedTune(), 1) << "the first tune is not checked at the start";
  // The tunes' access letters: the other three, the first, and the second again.
  for (const char* letter : {"d", "h", "s", "t", "d"}) {
    ASSERT_FALSE(OpenSongMenu().isEmpty()) << "Alt+S twice did not open Song";
    Keys({letter});
    ASSERT_TRUE(WaitFor([&] { return OpenMenu().isEmpty(); }, 10000)) << "the menu stayed open after " << letter;
  }
  EXPECT_EQ(CheckedTune(), 2) << "the last choice, the second tune, is not the one checked";
  ASSERT_TRUE(SendCloseRequest(x, window));
  ASSERT_TRUE(program.waitForFinished(20000)) << "the program went on after its window was closed";
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0);
}

// Under a window manager that frames its windows, the frame is centred on
// the screen, not only the client area.
TEST_F(Program, IsCentredWithItsFrameUnderAWindowManager) {
  if (QStandardPaths::findExecutable("twm").isEmpty()) GTEST_SKIP() << "twm is not installed";
  ASSERT_NO_FATAL_FAILURE(StartWindowManager());
  Start();
  // The frame: the window's ancestor just below the root.
  auto frameOf = [&](const QString& w) {
    QString current = w;
    for (int depth = 0; depth < 8; ++depth) {
      const QString tree = x.RunTool("xwininfo", {"-tree", "-id", current});
      const QString root = QRegularExpression("Root window id: (0x[0-9a-f]+)").match(tree).captured(1);
      const QString parent = QRegularExpression("Parent window id: (0x[0-9a-f]+)").match(tree).captured(1);
      if (parent.isEmpty() || parent == root) return current;
      current = parent;
    }
    return current;
  };
  auto geometryOf = [&](const QString& w) {
    const QString info = x.RunTool("xwininfo", {"-id", w});
    auto value = [&](const char* name) {
      return QRegularExpression(QString("%1:\\s+(-?\\d+)").arg(name)).match(info).captured(1).toInt();
    };
    return QRect(value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"), value("Height"));
  };
  QRect frame, client;
  // The window is centred again once its frame is known: wait for it to settle.
  const bool settled = WaitFor(
      [&] {
        frame = geometryOf(frameOf(window));
        client = geometryOf(window);
        const int leftGap = frame.left(), rightGap = 1024 - 1 - frame.right();
        const int topGap = frame.top(), bottomGap = 768 - 1 - frame.bottom();
        return frame != client && std::abs(leftGap - rightGap) <= 2 && std::abs(topGap - bottomGap) <= 2;
      },
      20000);
  EXPECT_TRUE(settled) << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height()
                       << ", client " << client.x() << "," << client.y() << " " << client.width() << "x"
                       << client.height();
  EXPECT_GT(frame.height(), client.height()) << "twm gave the window no title bar";
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  QCoreApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
