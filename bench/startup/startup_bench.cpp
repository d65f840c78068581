// startup_bench.cpp: time from process start to the first mapped and painted window, CPU and peak memory, of the game beside a bare Qt window.
//
// Each program is started on a private Xvfb server. The benchmark watches
// the server for new top-level windows and puts a damage monitor on each as
// it is created, before the program can draw; the first map report is the
// window going on the screen, the first damage report the first frame
// reaching it. As soon as the benchmark sees that report, the main thread's
// processor time so far is read from the kernel: it moves far less than the
// wall-clock figures when other work shares the machine. The program then
// runs on for a while (the game loads its SoundFont in the background) and
// is stopped; its peak resident memory comes from the kernel's account of
// the finished child.
//
// The programs share a private session bus, as on any desktop. Without one,
// every Qt program starts dbus-launch to look for a bus when it first
// thinks of accessibility, which takes longer than the window itself and
// varies from run to run with the load of the machine.
//
// The yardstick is a bare Qt window with a menu bar over one label. Every
// program is run once per round, the order turning by one each round, so a
// slow spell of the machine falls on all of them alike. Beside the ratios of
// the medians, a second table gives each program's ratio to the bare
// window of its own round: the median and the middle half of those show
// how far the figures can be trusted on a machine shared with other work.
//
// Run: startup_bench [runs] [game program ...]
// With no program named, the game built beside this benchmark is timed;
// naming an older build beside the new one compares the two in one run.
// On a busy machine, run it with a raised priority (nice -n -10, as root):
// its Xvfb and the programs inherit it.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <string>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QProcess>

#include "xvfb_server.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Sample {
  double mapMs = -1;
  double firstFrameMs = -1;
  double cpuMs = -1;      // the main thread's
  double allCpuMs = -1;   // all threads'
  double peakMiB = -1;
};

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The processor time a thread has had, from the scheduler's own account
// (nanoseconds, first field); -1 if it cannot be read.
double ThreadCpuMs(const std::string& task) {
  std::ifstream stat(task + "/schedstat");
  long long ns = -1;
  if (!(stat >> ns)) return -1;
  return ns / 1e6;
}

// The same for all of a process's threads together, those that have
// already ended included.
double ProcessCpuMs(pid_t pid) {
  clockid_t clock;
  timespec t{};
  if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &t) != 0) return -1;
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// A session bus of its own for the programs under test; stopped with it.
class SessionBus {
public:
  SessionBus() {
    bus_.start("dbus-daemon", {"--session", "--nofork", "--nopidfile", "--print-address=1"});
    if (!bus_.waitForStarted(10000)) return;
    while (!bus_.canReadLine() && bus_.waitForReadyRead(10000)) {
    }
    address_ = QString::fromLocal8Bit(bus_.readLine()).trimmed().toStdString();
  }
  ~SessionBus() { StopProcess(bus_); }
  SessionBus(const SessionBus&) = delete;
  SessionBus& operator=(const SessionBus&) = delete;

  const std::string& Address() const { return address_; }  // empty: none

private:
  QProcess bus_;
  std::string address_;
};

// One run: start the program, wait for its first frame, let it settle,
// stop it, read its peak memory.
Sample RunOnce(const std::string& display, const std::string& bus, const std::string& program,
              double settleSeconds) {
  Sample sample;
  xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
  if (xcb_connection_has_error(c)) return sample;
  const xcb_query_extension_reply_t* damage = xcb_get_extension_data(c, &xcb_damage_id);
  if (!damage || !damage->present) {
    xcb_disconnect(c);
    return sample;
  }
  xcb_discard_reply(c, xcb_damage_query_version(c, 1, 1).sequence);
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &mask);
  xcb_discard_reply(c, xcb_get_input_focus(c).sequence);
  xcb_flush(c);

  std::fflush(nullptr);
  const Clock::time_point start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    setenv("DISPLAY", display.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    if (!bus.empty()) setenv("DBUS_SESSION_BUS_ADDRESS", bus.c_str(), 1);
    // Its warnings would only be mixed into the table.
    const int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0) {
      dup2(quiet, STDOUT_FILENO);
      dup2(quiet, STDERR_FILENO);
    }
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }

  const int fd = xcb_get_file_descriptor(c);
  const Clock::time_point giveUp = start + std::chrono::seconds(60);
  while (sample.firstFrameMs < 0 && Clock::now() < giveUp) {
    xcb_generic_event_t* e = xcb_poll_for_event(c);
    if (!e) {
      if (xcb_connection_has_error(c)) break;
      pollfd p{fd, POLLIN, 0};
      poll(&p, 1, 100);
      continue;
    }
    const int type = e->response_type & 0x7f;
    if (type == XCB_CREATE_NOTIFY) {
      auto* created = reinterpret_cast<xcb_create_notify_event_t*>(e);
      const xcb_damage_damage_t d = xcb_generate_id(c);
      xcb_damage_create(c, d, created->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
      xcb_flush(c);
    } else if (type == XCB_MAP_NOTIFY) {
      if (sample.mapMs < 0) sample.mapMs = MsSince(start);
    } else if (type == damage->first_event + XCB_DAMAGE_NOTIFY) {
      sample.firstFrameMs = MsSince(start);
      sample.cpuMs = ThreadCpuMs("/proc/" + std::to_string(child));
      sample.allCpuMs = ProcessCpuMs(child);
    }
    std::free(e);
  }
  xcb_disconnect(c);

  std::this_thread::sleep_for(std::chrono::duration<double>(settleSeconds));
  // SIGKILL, since a library may have taken over SIGTERM; the kernel still
  // accounts the peak memory of a killed child.
  kill(child, SIGKILL);
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) == child) sample.peakMiB = usage.ru_maxrss / 1024.0;
  return sample;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  if (v.empty()) return -1;
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Program {
  std::string name;
  std::string path;
  std::vector<double> maps, frames, cpus, allCpus, peaks;

  void Add(const Sample& s) {
    if (s.mapMs >= 0) maps.push_back(s.mapMs);
    if (s.firstFrameMs >= 0) frames.push_back(s.firstFrameMs);
    if (s.cpuMs >= 0) cpus.push_back(s.cpuMs);
    if (s.allCpuMs >= 0) allCpus.push_back(s.allCpuMs);
    if (s.peakMiB >= 0) peaks.push_back(s.peakMiB);
  }
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
  std::vector<Program> programs;
  programs.push_back({"bare Qt window", BARE_MENU_WINDOW_PROGRAM, {}, {}, {}, {}, {}});
  for (int i = 2; i < argc; ++i) programs.push_back({argv[i], argv[i], {}, {}, {}, {}, {}});
  if (programs.size() == 1) programs.push_back({"wirangga", WIRANGGA_PROGRAM, {}, {}, {}, {}, {}});
  for (const Program& p : programs) {
    if (access(p.path.c_str(), X_OK) != 0) {
      std::fprintf(stderr, "startup_bench: %s is no program\n", p.path.c_str());
      return 2;
    }
  }

  XvfbServer x;
  if (!x.Ready()) {
    std::fprintf(stderr, "startup_bench: Xvfb did not start\n");
    return 1;
  }
  const std::string display = x.Display().toStdString();
  const SessionBus bus;
  if (bus.Address().empty()) std::fprintf(stderr, "startup_bench: no session bus of its own; timing without\n");

  // A warm-up run of each fills the file cache, then they take turns.
  for (Program& p : programs) RunOnce(display, bus.Address(), p.path, 0.2);
  const std::size_t n = programs.size();
  std::vector<std::vector<Sample>> rounds(runs, std::vector<Sample>(n));  // [round][program]
  for (int r = 0; r < runs; ++r) {
    for (std::size_t k = 0; k < n; ++k) {
      const std::size_t i = (r + k) % n;
      rounds[r][i] = RunOnce(display, bus.Address(), programs[i].path, 2.0);
      programs[i].Add(rounds[r][i]);
    }
  }

  const Program& bare = programs[0];
  const double bareMap = Median(bare.maps), bareFrame = Median(bare.frames), bareCpu = Median(bare.cpus);
  std::printf("Start-up under Xvfb, medians of %d runs taken in turns; ratios to the bare window\n", runs);
  const double bareAllCpu = Median(bare.allCpus);
  std::printf("%-36s %9s %6s %11s %6s %9s %6s %9s %6s %10s %6s\n", "program", "map (ms)", "ratio", "frame (ms)",
              "ratio", "cpu (ms)", "ratio", "all (ms)", "ratio", "peak (MiB)", "extra");
  for (const Program& p : programs) {
    const double map = Median(p.maps), frame = Median(p.frames), cpu = Median(p.cpus), all = Median(p.allCpus),
                 peak = Median(p.peaks);
    std::printf("%-36s %9.1f %6.2f %11.1f %6.2f %9.1f %6.2f %9.1f %6.2f %10.1f %6.1f\n", p.name.c_str(), map,
                map / bareMap, frame, frame / bareFrame, cpu, cpu / bareCpu, all, all / bareAllCpu, peak,
                peak - Median(bare.peaks));
  }
  // Each program beside the bare window of its own round: the two ran
  // back to back, so a slow spell of the machine falls on both alike.
  std::printf("\nPer round, beside the bare window of the same round: median ratio (middle half of the rounds)\n");
  std::printf("%-36s %18s %18s %18s\n", "program", "map", "frame", "cpu");
  for (std::size_t i = 1; i < n; ++i) {
    std::printf("%-36s", programs[i].name.c_str());
    for (double Sample::*figure : {&Sample::mapMs, &Sample::firstFrameMs, &Sample::cpuMs}) {
      std::vector<double> ratios;
      for (const std::vector<Sample>& round : rounds) {
        if (round[i].*figure >= 0 && round[0].*figure > 0) ratios.push_back(round[i].*figure / round[0].*figure);
      }
      std::sort(ratios.begin(), ratios.end());
      if (ratios.empty()) {
        std::printf(" %18s", "-");
      } else {
        std::printf("   %5.2f (%4.2f-%4.2f)", Median(ratios), ratios[ratios.size() / 4],
                    ratios[(3 * ratios.size()) / 4 - (ratios.size() % 4 == 0 ? 1 : 0)]);
      }
    }
    std::printf("\n");
  }
  std::printf("\nmap: the window mapped; frame: its first frame drawn; cpu, all: the processor time of the main\n"
              "thread, of all threads by then; peak: peak resident memory.\n"
              "Target: the game's window mapped and drawn within 1.15 times the bare one's.\n");
  return 0;
}
