// program_end_test.cpp: the real program asked to close at many moments of its first two seconds, with a sound server, ends promptly and cleanly each time.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <QCoreApplication>

#include "private_pulse.h"
#include "x_windows.h"
#include "xvfb_server.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A bound that only a hang exceeds, whatever the machine and the build
// (the sanitizers slow the program several times); the benchmark
// bench/program gives the real figure beside a bare window.
constexpr auto kEndLimit = 5s;

struct Ending {
  bool windowSeen = false;
  bool ended = false;
  int status = -1;
  double secondsToEnd = -1;
  std::string errors;
  std::string startFault;  // what kept the window from appearing
};

pid_t Launch(const std::vector<std::string>& env, const std::string& errorFile) {
  std::vector<std::string> copy = env;
  std::vector<char*> envp;
  for (std::string& e : copy) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    if (std::freopen("/dev/null", "w", stdout) == nullptr || std::freopen(errorFile.c_str(), "w", stderr) == nullptr) {
      _exit(126);
    }
    execle(WIRANGGA_PROGRAM, WIRANGGA_PROGRAM, static_cast<char*>(nullptr), envp.data());
    _exit(127);
  }
  return child;
}

// Starts the program, waits for its window, asks it to close `after` the
// window appeared, and times the end of the process.
Ending CloseAfter(const std::string& display, const std::vector<std::string>& baseEnv, Clock::duration after,
                  const std::string& errorFile) {
  const std::vector<std::string> env =
      private_pulse::Environment({{"DISPLAY", display}, {"QT_QPA_PLATFORM", "xcb"}}, &baseEnv);
  Ending ending;
  xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
  const pid_t pid = Launch(env, errorFile);
  std::vector<xcb_window_t> windows;
  const Clock::time_point giveUp = Clock::now() + 60s;
  int status = 0;
  pid_t endedEarly = 0;
  while (windows.empty() && Clock::now() < giveUp && (endedEarly = waitpid(pid, &status, WNOHANG)) == 0) {
    std::this_thread::sleep_for(2ms);
    windows = x_windows::WindowsOf(c, pid);
  }
  ending.windowSeen = !windows.empty();
  if (endedEarly == pid) {
    ending.ended = true;
    ending.startFault = "the program ended before its window appeared, with status " +
                        std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
  } else if (!ending.windowSeen) {
    ending.startFault = "no window within 60 s";
  }
  if (ending.windowSeen) {
    std::this_thread::sleep_for(after);
    const Clock::time_point asked = Clock::now();
    for (xcb_window_t w : windows) x_windows::RequestClose(c, w);
    pid_t done = 0;
    while ((done = waitpid(pid, &status, WNOHANG)) == 0 && Clock::now() - asked < kEndLimit) {
      std::this_thread::sleep_for(1ms);
    }
    ending.ended = done == pid;
    ending.secondsToEnd = std::chrono::duration<double>(Clock::now() - asked).count();
  }
  if (!ending.ended) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  } else {
    ending.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  xcb_disconnect(c);
  std::ifstream errors(errorFile);
  const std::string text((std::istreambuf_iterator<char>(errors)), std::istreambuf_iterator<char>());
  for (const char* mark : {"Sanitizer", "runtime error", "LeakSanitizer", "ThreadSanitizer"}) {
    if (text.find(mark) != std::string::npos) ending.errors = text;
  }
  if (!ending.startFault.empty()) ending.startFault += "; it printed: " + text;
  return ending;
}

class ProgramEnd : public ::testing::Test {
protected:
  void SetUp() override {
    if (!private_pulse::OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_TRUE(x.Ready()) << "Xvfb did not start";
    env = pulse.Up() ? pulse.Env() : private_pulse::Environment({});
  }
  void TearDown() override { std::filesystem::remove(errorFile); }

  // Closes the program once `after` each moment in turn; prints the longest
  // end. Stops at the first run whose window never appeared.
  void CloseAtEach(const std::vector<Clock::duration>& moments) {
    double longest = 0;
    std::string times;  // ms, moment by moment
    for (const Clock::duration moment : moments) {
      char label[64];
      std::snprintf(label, sizeof label, "closed %.1f ms after the window appeared",
                    std::chrono::duration<double, std::milli>(moment).count());
      SCOPED_TRACE(label);
      const Ending ending = CloseAfter(x.Display().toStdString(), env, moment, errorFile);
      ASSERT_TRUE(ending.windowSeen) << ending.startFault;
      EXPECT_TRUE(ending.ended) << "still running " << kEndLimit.count() << " s after the close request";
      EXPECT_EQ(ending.status, 0);
      EXPECT_EQ(ending.errors, "");
      longest = std::max(longest, ending.secondsToEnd);
      if (!times.empty()) times += ' ';
      times += std::to_string(static_cast<int>(ending.secondsToEnd * 1e3));
    }
    std::printf("the longest end took %.0f ms after its close request (%s)\n", longest * 1e3, times.c_str());
  }

  XvfbServer x;
  private_pulse::Server pulse;
  std::vector<std::string> env;
  const std::string errorFile =
      std::filesystem::temp_directory_path() / ("wirangga-end-" + std::to_string(getpid()));
};

// Twenty moments, 0 to 1.9 s after the window appears: the audio starts with
// the first frame, so these fall before, during and after the device's
// opening, the SoundFont's load and the first tune's start.
TEST_F(ProgramEnd, ClosingTheWindowAtAnyMomentOfTheFirstTwoSecondsEndsPromptlyAndCleanly) {
  std::vector<Clock::duration> moments;
  for (int moment = 0; moment < 20; ++moment) moments.push_back(moment * 100ms);
  CloseAtEach(moments);
}

// The sound module is opened on a thread of its own once the first frame is
// up, and a close in the first 0.3 s mostly finds that thread still inside
// dlopen or the module's making: the end does not wait for it, so whatever
// it touches afterwards must still be there. Forty closes 7.5 ms apart over
// those 0.3 s, since the thread's progress at the close differs from run to
// run; the thread-sanitized build reports any touch of memory that the end
// has already given back.
TEST_F(ProgramEnd, ClosingTheWindowWhileTheSoundModuleIsStillOpeningEndsCleanlyEveryTime) {
  constexpr int kCloses = 40;
  constexpr auto kSpan = 300ms;
  std::vector<Clock::duration> moments;
  for (int i = 0; i < kCloses; ++i) moments.push_back(Clock::duration(kSpan) * i / kCloses);
  CloseAtEach(moments);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
