// program_messages_test.cpp: what the real program prints on standard error: nothing on a healthy machine, one line a player can act on when the SoundFont or the sound module is missing.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

#include "monitor_recording.h"
#include "private_pulse.h"
#include "x_windows.h"
#include "xvfb_server.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The window's client area is the bottom of its picture, under the menu bar.
constexpr int kClientHeight = 403;
// The ring of pits in the client area, and pit 1's stone (its middle only:
// the keyboard cursor's ring lies around the stone).
const QRect kRing(80, 80, 240, 240);
const QRect kPit1Middle(222, 98, 20, 20);
// Mean differences per channel, 0..255: a picture that changed, and one
// that did not. The reveal empties most pits, and a chosen stone is drawn
// in another colour; a repaint of the same picture differs by nothing.
constexpr double kChanged = 4.0;
constexpr double kSame = 0.5;

// What the monitor must reach to count as heard (RMS of the loudest 50 ms),
// and what counts as quiet (peak).
constexpr double kHeard = 0.005;  // -46 dBFS
constexpr float kQuiet = 1e-4f;   // -80 dBFS

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A temporary folder, removed with all it holds.
class TempFolder {
public:
  TempFolder() {
    char pattern[] = "/tmp/wirangga-messages-XXXXXX";
    if (mkdtemp(pattern) != nullptr) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const fs::path& Path() const { return path_; }

private:
  fs::path path_;
};

// The environment of the program on this X server beside the sound server
// (or none): Qt's own message settings are taken out, so that what it
// prints is what a player sees by default.
std::vector<std::string> ProgramEnvironment(const XvfbServer& x, const private_pulse::Server* pulse) {
  const std::map<std::string, std::string> display = {{"DISPLAY", x.Display().toStdString()},
                                                     {"QT_QPA_PLATFORM", "xcb"},
                                                     {"QT_LOGGING_RULES", ""},
                                                     {"QT_MESSAGE_PATTERN", ""},
                                                     {"QT_SCALE_FACTOR", ""},
                                                     {"QT_SCREEN_SCALE_FACTORS", ""},
                                                     {"QT_ACCESSIBILITY", ""}};
  if (pulse == nullptr) return private_pulse::Environment(display);
  const std::vector<std::string> base = pulse->Env();
  return private_pulse::Environment(display, &base);
}

// One run of the program: started with its standard error going to a file,
// found on the X server by its process id, played with real keys, closed as
// a window manager's close box does. A run left behind is killed.
class ProgramRun {
public:
  ProgramRun(const XvfbServer& x, const std::vector<std::string>& command, const std::vector<std::string>& env,
             fs::path errorFile)
      : x_(x), errorFile_(std::move(errorFile)) {
    connection_ = xcb_connect(x.Display().toLatin1().constData(), nullptr);
    std::vector<std::string> args = command, envCopy = env;
    std::vector<char*> argv, envp;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : envCopy) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::fflush(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      if (std::freopen("/dev/null", "w", stdout) == nullptr ||
          std::freopen(errorFile_.c_str(), "w", stderr) == nullptr) {
        _exit(126);
      }
      execvpe(argv[0], argv.data(), envp.data());
      _exit(127);
    }
  }
  ~ProgramRun() {
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      int status = 0;
      waitpid(pid_, &status, 0);
    }
    if (connection_ != nullptr) xcb_disconnect(connection_);
  }
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  // Waits for the window, then gives it the keyboard with the pointer out
  // of the way in the screen's corner.
  bool WaitForWindow() {
    if (pid_ <= 0 || connection_ == nullptr || xcb_connection_has_error(connection_)) return false;
    std::vector<xcb_window_t> windows;
    const bool seen = WaitFor(
        [&] {
          if (Ended()) return true;
          windows = x_windows::WindowsOf(connection_, pid_);
          return !windows.empty();
        },
        60s);
    if (!seen || windows.empty()) return false;
    window_ = windows.front();
    x_.RunTool("xdotool", {"mousemove", "0", "0"});
    x_.RunTool("xdotool", {"windowfocus", "--sync", QString::number(window_)});
    return true;
  }

  // Real key events, as a keyboard makes them, a quick typist's gap apart.
  void Keys(const QStringList& keys) {
    x_.RunTool("xdotool", QStringList{"key", "--delay", "60"} + keys);
  }

  // The client area as the screen shows it; null while it cannot be read.
  QImage Client() const {
    const QImage shot = x_.Screenshot(QString::number(window_));
    if (shot.isNull() || shot.height() < kClientHeight) return {};
    return shot.copy(0, shot.height() - kClientHeight, shot.width(), kClientHeight);
  }

  // Starts a game from the keyboard ("&Menu", "&Play till die..") and waits
  // through the opening reveal: the ring first shows its pits emptied, then
  // all thirteen stones again as before the game.
  ::testing::AssertionResult StartGame() {
    QImage before;
    // The first frames may still be on their way: the same picture twice.
    if (!WaitFor(
            [&] {
              const QImage a = Client();
              std::this_thread::sleep_for(300ms);
              const QImage b = Client();
              if (a.isNull() || b.isNull() || MeanDifference(a.copy(kRing), b.copy(kRing)) > kSame) return false;
              before = b;
              return true;
            },
            30s)) {
      return ::testing::AssertionFailure() << "the window's picture could not be read or did not settle";
    }
    Keys({"alt+m", "p"});
    double difference = 0;
    if (!WaitFor([&] { return (difference = RingDifference(before)) > kChanged; }, 20s)) {
      return ::testing::AssertionFailure() << "the game did not start: the ring differs by " << difference;
    }
    if (!WaitFor([&] { return (difference = RingDifference(before)) < kSame; }, 30s)) {
      return ::testing::AssertionFailure() << "the reveal did not end: the ring differs by " << difference;
    }
    board_ = before;
    return ::testing::AssertionSuccess();
  }

  // Space: the stone under the keyboard cursor, pit 1 in a new game, is
  // chosen and shown so.
  ::testing::AssertionResult ChooseStone() {
    Keys({"space"});
    double difference = 0;
    const bool shown = WaitFor(
        [&] {
          const QImage now = Client();
          if (now.isNull()) return false;
          difference = MeanDifference(now.copy(kPit1Middle), board_.copy(kPit1Middle));
          return difference > kChanged;
        },
        20s);
    if (shown) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pit 1 does not show a chosen stone (it differs by " << difference
                                         << ")";
  }

  // Asks the window to close and waits, at most `limit`, for the process to
  // end; its exit status, or nothing while it goes on.
  std::optional<int> Close(Clock::duration limit = 20s) {
    x_windows::RequestClose(connection_, window_);
    if (!WaitFor([&] { return Ended(); }, limit)) return std::nullopt;
    return status_;
  }

  std::string Errors() const { return ReadFile(errorFile_); }

private:
  double RingDifference(const QImage& before) const {
    const QImage now = Client();
    if (now.isNull()) return -1;
    return MeanDifference(now.copy(kRing), before.copy(kRing));
  }
  bool Ended() {
    if (ended_) return true;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
    ended_ = true;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return true;
  }

  const XvfbServer& x_;
  fs::path errorFile_;
  xcb_connection_t* connection_ = nullptr;
  pid_t pid_ = -1;
  xcb_window_t window_ = 0;
  QImage board_;
  bool ended_ = false;
  int status_ = -1;
};

// The folders of the fixed SoundFont places that exist on this machine.
std::vector<std::string> SoundFontFolders() {
  std::vector<std::string> found;
  for (const char* folder : {"/usr/share/sounds", "/usr/share/soundfonts", "/usr/local/share/soundfonts"}) {
    if (fs::is_directory(folder)) found.push_back(folder);
  }
  return found;
}

bool AnySoundFontReachable() {
  for (const std::string& folder : SoundFontFolders()) {
    std::error_code e;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder, e)) {
      const std::string name = entry.path().filename().string();
      if (name.ends_with(".sf2") || name.ends_with(".sf3")) return true;
    }
  }
  return false;
}

// The command that runs `program` with the SoundFont folders hidden under
// empty tmpfs mounts in a mount namespace of its own: as root, or else as
// root of a user namespace. Empty when this machine allows neither.
std::vector<std::string> WithoutSoundFonts(const std::string& program) {
  std::string mounts;
  for (const std::string& folder : SoundFontFolders()) mounts += "mount -t tmpfs none '" + folder + "' && ";
  for (const std::vector<std::string>& unshare :
       {std::vector<std::string>{"unshare", "-m", "--propagation", "private"},
        std::vector<std::string>{"unshare", "-Urm", "--propagation", "private"}}) {
    // A trial first: the mounts work, and leave the folders empty.
    std::string check = mounts;
    for (const std::string& folder : SoundFontFolders()) check += "[ -z \"$(ls -A '" + folder + "')\" ] && ";
    std::vector<std::string> trial = unshare;
    trial.insert(trial.end(), {"sh", "-c", check + "true"});
    if (private_pulse::Run(trial, 10) != 0) continue;
    std::vector<std::string> command = unshare;
    command.insert(command.end(), {"sh", "-c", mounts + "exec \"$0\"", program});
    return command;
  }
  return {};
}

class ProgramMessages : public ::testing::Test {
protected:
  void SetUp() override {
    for (const char* tool : {"Xvfb", "xdotool", "pulseaudio", "parec"}) {
      if (!private_pulse::OnPath(tool)) GTEST_SKIP() << tool << " is not installed";
    }
    ASSERT_TRUE(x.Ready()) << "Xvfb did not start";
    ASSERT_TRUE(pulse.Up()) << "the private PulseAudio server did not start";
    ASSERT_FALSE(folder.Path().empty());
  }

  XvfbServer x;
  private_pulse::Server pulse;
  TempFolder folder;
  const fs::path program = WIRANGGA_PROGRAM;
};

// A healthy machine: the start-up music sounds, a game is played a little
// and the window closed, and nothing at all is printed.
TEST_F(ProgramMessages, AHealthyMachinePrintsNothing) {
  if (!AnySoundFontReachable()) GTEST_SKIP() << "no SoundFont is installed (timgm6mb-soundfont)";
  monitor_recording::Recording monitor(pulse.Env());
  ASSERT_TRUE(monitor.Start());
  const std::size_t start = monitor.Frames();
  ProgramRun run(x, {program.string()}, ProgramEnvironment(x, &pulse), folder.Path() / "errors");
  ASSERT_TRUE(run.WaitForWindow()) << "no window appeared; standard error:\n" << run.Errors();

  bool heard = false;
  WaitFor(
      [&] {
        heard = monitor_recording::LoudestWindow(monitor.After(start, monitor.Frames() - start)) > kHeard;
        return heard;
      },
      30s);
  EXPECT_TRUE(heard) << "the start-up music was not heard";

  ASSERT_TRUE(run.StartGame());
  ASSERT_TRUE(run.ChooseStone());
  const std::optional<int> status = run.Close();
  ASSERT_TRUE(status.has_value()) << "the program went on after its window was closed";
  EXPECT_EQ(*status, 0);
  EXPECT_EQ(run.Errors(), "");
}

// No SoundFont anywhere the program looks: one line says so and names the
// package that mends it, the music stays silent, and the effects still
// sound (the choice of a stone is heard on the sound server).
TEST_F(ProgramMessages, WithoutASoundFontOneLineNamesThePackageAndTheEffectsStillSound) {
  if (fs::exists(program.parent_path() / "default-GM.sf2")) {
    GTEST_SKIP() << "a SoundFont lies beside the program, where no mount can hide it";
  }
  const std::vector<std::string> command = WithoutSoundFonts(program.string());
  if (command.empty()) {
    GTEST_SKIP() << "the SoundFont folders cannot be hidden: neither unshare -m nor unshare -Urm can mount here";
  }
  monitor_recording::Recording monitor(pulse.Env());
  ASSERT_TRUE(monitor.Start());
  ProgramRun run(x, command, ProgramEnvironment(x, &pulse), folder.Path() / "errors");
  ASSERT_TRUE(run.WaitForWindow()) << "no window appeared; standard error:\n" << run.Errors();
  ASSERT_TRUE(run.StartGame());

  // The reveal's own effects fade first, so that what follows the key is
  // the choice's alone.
  float lastPeak = 1;
  const bool quiet = WaitFor(
      [&] {
        lastPeak = monitor_recording::Peak(monitor.After(monitor.Frames(), monitor_recording::kRate * 3 / 10));
        return lastPeak < kQuiet;
      },
      20s);
  ASSERT_TRUE(quiet) << "the sink never fell quiet after the reveal (peak " << lastPeak << ")";
  const std::size_t mark = monitor.Frames();
  ASSERT_TRUE(run.ChooseStone());
  const double loudest = monitor_recording::LoudestWindow(monitor.After(mark, monitor_recording::kRate * 2));
  EXPECT_GT(loudest, kHeard) << "the choice of a stone was not heard";
  std::printf("after the choice of a stone the loudest 50 ms reached %.1f dBFS RMS\n", 20 * std::log10(loudest + 1e-9));
  monitor.Stop();

  const std::optional<int> status = run.Close();
  ASSERT_TRUE(status.has_value()) << "the program went on after its window was closed";
  EXPECT_EQ(*status, 0);
  const std::vector<std::string> lines = Lines(run.Errors());
  ASSERT_EQ(lines.size(), 1u) << run.Errors();
  EXPECT_EQ(lines[0].rfind("wirangga.audio: no General MIDI SoundFont found (looked for ", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find("installing Debian's package timgm6mb-soundfont mends it."), std::string::npos)
      << lines[0];
}

// The program copied without its sound module: one line says so and how to
// mend it, and the game plays on in silence and ends cleanly.
TEST_F(ProgramMessages, WithoutTheSoundModuleOneLineSaysSoAndTheGamePlaysOn) {
  const fs::path copy = folder.Path() / program.filename();
  fs::copy_file(program, copy);
  fs::copy(program.parent_path() / "Music", folder.Path() / "Music", fs::copy_options::recursive);
  ASSERT_FALSE(fs::exists(folder.Path() / "libwirangga-audio.so"));

  ProgramRun run(x, {copy.string()}, ProgramEnvironment(x, &pulse), folder.Path() / "errors");
  ASSERT_TRUE(run.WaitForWindow()) << "no window appeared; standard error:\n" << run.Errors();
  ASSERT_TRUE(run.StartGame());
  ASSERT_TRUE(run.ChooseStone());
  const std::optional<int> status = run.Close();
  ASSERT_TRUE(status.has_value()) << "the program went on after its window was closed";
  EXPECT_EQ(*status, 0);
  const std::vector<std::string> lines = Lines(run.Errors());
  ASSERT_EQ(lines.size(), 1u) << run.Errors();
  EXPECT_EQ(lines[0].rfind("wirangga.audio: the sound module could not be opened (", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find("libwirangga-audio.so"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("reinstalling the package wirangga mends it."), std::string::npos) << lines[0];
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
