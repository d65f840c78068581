// program_bench.cpp: the running game beside a bare Qt window: idle wake-ups and CPU, time to end after a close request, peak memory with music.
//
// Both programs run on a private Xvfb server, with or without a private
// PulseAudio server (null sink). The idle game is a copy of the program in
// a folder without tunes, so start-up finds none and no music plays; the
// game with music is the program in the build folder, beside its tunes.
// Wake-ups are the context switches of all of a program's threads, read
// from /proc over a few seconds once it has settled.
#include <sys/wait.h>
#include <unistd.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <QCoreApplication>

#include "private_pulse.h"
#include "x_windows.h"
#include "xvfb_server.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

pid_t Launch(const std::string& program, const std::vector<std::string>& env) {
  std::fflush(stdout);
  const pid_t child = fork();
  if (child == 0) {
    std::vector<char*> envp;
    std::vector<std::string> copy = env;
    for (std::string& e : copy) envp.push_back(e.data());
    envp.push_back(nullptr);
    if (std::freopen("/dev/null", "w", stdout) == nullptr || std::freopen("/dev/null", "w", stderr) == nullptr) {
      _exit(126);
    }
    execle(program.c_str(), program.c_str(), static_cast<char*>(nullptr), envp.data());
    _exit(127);
  }
  return child;
}

// Context switches of all threads, and the thread count.
std::pair<long long, int> Switches(pid_t pid) {
  long long total = 0;
  int threads = 0;
  std::error_code ec;
  for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
    std::ifstream status(task.path() / "status");
    ++threads;
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0) {
        total += std::atoll(line.substr(line.find(':') + 1).c_str());
      }
    }
  }
  return {total, threads};
}

double CpuSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const std::size_t close = text.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  double ticks = 0;
  for (int i = 3; fields >> field; ++i) {
    if (i == 14 || i == 15) ticks += std::atof(field.c_str());
    if (i == 15) break;
  }
  return ticks / sysconf(_SC_CLK_TCK);
}

double PeakMiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.substr(6).c_str()) / 1024.0;
  }
  return -1;
}

struct Run {
  double wakeupsPerSecond = -1;
  double cpuPercent = -1;
  int threads = 0;
  int streams = -1;
  double peakMiB = -1;
  double closeMs = -1;
};

// Starts the program, lets it settle, measures it for `measure` seconds,
// then asks its window to close and times the end of the process.
Run Measure(const std::string& display, const std::string& program, std::vector<std::string> env,
            const private_pulse::Server* pulse, double settle, double measure) {
  env = private_pulse::Environment({{"DISPLAY", display}, {"QT_QPA_PLATFORM", "xcb"}}, &env);
  Run run;
  const pid_t pid = Launch(program, env);
  std::this_thread::sleep_for(std::chrono::duration<double>(settle));
  const auto [before, threadsBefore] = Switches(pid);
  const double cpuBefore = CpuSeconds(pid);
  const Clock::time_point start = Clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(measure));
  const auto [after, threads] = Switches(pid);
  const double elapsed = Seconds(Clock::now() - start);
  run.wakeupsPerSecond = (after - before) / elapsed;
  run.cpuPercent = 100 * (CpuSeconds(pid) - cpuBefore) / elapsed;
  run.threads = threads;
  if (pulse) run.streams = pulse->Streams();
  run.peakMiB = PeakMiB(pid);

  xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
  const std::vector<xcb_window_t> windows = x_windows::WindowsOf(c, pid);
  const Clock::time_point asked = Clock::now();
  for (xcb_window_t w : windows) x_windows::RequestClose(c, w);
  int status = 0;
  pid_t ended = 0;
  while ((ended = waitpid(pid, &status, WNOHANG)) == 0 && Seconds(Clock::now() - asked) < 10) {
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  if (ended == pid && !windows.empty()) run.closeMs = Seconds(Clock::now() - asked) * 1e3;
  if (ended != pid) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  xcb_disconnect(c);
  return run;
}

double Median(std::vector<double> v) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

void Report(const char* what, const std::vector<Run>& runs) {
  std::vector<double> wake, cpu, close, peak;
  int threads = 0, streams = -1;
  double worstClose = -1;
  for (const Run& r : runs) {
    wake.push_back(r.wakeupsPerSecond);
    cpu.push_back(r.cpuPercent);
    peak.push_back(r.peakMiB);
    if (r.closeMs >= 0) close.push_back(r.closeMs);
    worstClose = std::max(worstClose, r.closeMs);
    threads = std::max(threads, r.threads);
    streams = std::max(streams, r.streams);
  }
  std::printf("  %-34s %9.1f %7.2f %8d %8d %9.1f %9.1f %9.1f\n", what, Median(wake), Median(cpu), threads, streams,
              Median(peak), Median(close), worstClose);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  XvfbServer x;
  if (!x.Ready()) {
    std::fprintf(stderr, "program_bench: Xvfb did not start\n");
    return 1;
  }
  const std::string display = x.Display().toStdString();
  private_pulse::Server pulse;
  if (!pulse.Up()) std::fprintf(stderr, "program_bench: no PulseAudio server; those rows are left out\n");

  // The idle game: a copy of the program, with its sound module, where no
  // tunes are. A second program given (another build of the game, in its
  // own build folder) is measured beside it in the same run.
  const std::string scratch = fs::temp_directory_path() / ("wirangga-program-bench-" + std::to_string(getpid()));
  fs::create_directories(scratch + "/no-server");
  auto idleCopy = [&](const std::string& program, const std::string& folder) {
    fs::create_directories(folder);
    fs::copy_file(program, folder + "/wirangga");
    const fs::path module = fs::path(program).parent_path() / "libwirangga-audio.so";
    if (fs::exists(module)) fs::copy_file(module, folder + "/libwirangga-audio.so");
    return folder + "/wirangga";
  };
  const std::string idleGame = idleCopy(WIRANGGA_PROGRAM, scratch + "/idle");
  const std::string other = argc > 2 ? argv[2] : "";
  const std::string otherIdle = other.empty() ? "" : idleCopy(other, scratch + "/other-idle");

  const std::vector<std::string> withServer = pulse.Env();
  const std::vector<std::string> withoutServer = private_pulse::Environment(private_pulse::NoServer(scratch + "/no-server"));
  struct Row {
    const char* what;
    std::string program;
    const std::vector<std::string>* env;
    bool server;
  };
  std::vector<Row> rows;
  if (pulse.Up()) {
    rows.push_back({"idle game, sound server", idleGame, &withServer, true});
    if (!other.empty()) rows.push_back({"  other build", otherIdle, &withServer, true});
    rows.push_back({"game with music, sound server", WIRANGGA_PROGRAM, &withServer, true});
    if (!other.empty()) rows.push_back({"  other build", other, &withServer, true});
    rows.push_back({"bare Qt window, sound server", BARE_WINDOW_PROGRAM, &withServer, true});
  }
  rows.push_back({"idle game, no sound server", idleGame, &withoutServer, false});
  if (!other.empty()) rows.push_back({"  other build", otherIdle, &withoutServer, false});
  rows.push_back({"game with music, no sound server", WIRANGGA_PROGRAM, &withoutServer, false});
  if (!other.empty()) rows.push_back({"  other build", other, &withoutServer, false});
  rows.push_back({"bare Qt window, no sound server", BARE_WINDOW_PROGRAM, &withoutServer, false});

  std::printf("Programs under Xvfb, medians of %d runs; each settles 4 s, then is watched for 5 s, then closed\n",
              runs);
  std::printf("  %-34s %9s %7s %8s %8s %9s %9s %9s\n", "program", "wakeups/s", "CPU %", "threads", "streams",
              "peak MiB", "close ms", "worst ms");
  for (const Row& row : rows) {
    std::vector<Run> results;
    for (int r = 0; r < runs; ++r) {
      results.push_back(Measure(display, row.program, *row.env, row.server ? &pulse : nullptr, 4.0, 5.0));
    }
    Report(row.what, results);
  }
  std::printf("  (streams: open on the sound server while watched; close: from the close request to the end of"
              " the process)\n");
  std::error_code ignored;
  fs::remove_all(scratch, ignored);
  return 0;
}
