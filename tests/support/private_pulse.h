// private_pulse.h: a PulseAudio server of one test or benchmark, with a null sink, and programs started beside it.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "program_environment.h"

extern char** environ;

namespace private_pulse {

// Runs a command under `timeout` with its output thrown away; its exit
// status, -1 when it could not run.
inline int Run(std::vector<std::string> args, int seconds, const std::vector<std::string>& env = {}) {
  args.insert(args.begin(), {"timeout", "-k", "2", std::to_string(seconds)});
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStrings = env;
  std::vector<char*> envp;
  if (!env.empty()) {
    for (std::string& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned =
      posix_spawnp(&pid, "timeout", &actions, nullptr, argv.data(), env.empty() ? environ : envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline bool OnPath(const std::string& program) { return Run({"sh", "-c", "command -v " + program}, 5) == 0; }

// A session bus address that no bus answers at, at once.
inline constexpr char kNoSessionBus[] = "unix:path=/dev/null/no-session-bus";

// The environment of this process, or `base`, as a program started by a
// test finds it (program_environment.h), with some names set or removed (an empty value removes), as "NAME=value"
// strings.
inline std::vector<std::string> Environment(const std::map<std::string, std::string>& changes,
                                            const std::vector<std::string>* base = nullptr) {
  std::map<std::string, std::string> all;
  std::vector<std::string> own;
  if (base == nullptr) {
    for (char** e = environ; *e != nullptr; ++e) own.push_back(*e);
    base = &own;
  }
  for (const std::string& entry : *base) {
    const std::size_t equals = entry.find('=');
    if (equals != std::string::npos) all[entry.substr(0, equals)] = entry.substr(equals + 1);
  }
  program_environment::Apply(all);
  for (const auto& [name, value] : changes) {
    if (value.empty()) {
      all.erase(name);
    } else {
      all[name] = value;
    }
  }
  // Without a session bus, a Qt program on an X display has libdbus start
  // dbus-launch for it, which now and then never answers and holds the
  // program before its window: a program started here reaches no bus
  // unless the test gives it one.
  all.emplace("DBUS_SESSION_BUS_ADDRESS", kNoSessionBus);
  std::vector<std::string> out;
  for (const auto& [name, value] : all) out.push_back(name + "=" + value);
  return out;
}

// A server whose socket, cookie and state live in a temporary folder only;
// clients reach it through Env(). It also leaves by itself 20 s after its
// last client, should its owner die before ending it.
class Server {
public:
  Server() {
    if (!OnPath("pulseaudio") || !OnPath("pactl")) return;
    char pattern[] = "/tmp/wirangga-pulse-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return;
    home_ = pattern;
    const std::vector<std::string> env = Env();
    if (Run({"pulseaudio", "--daemonize=yes", "--exit-idle-time=20", "-n", "--load=module-null-sink sink_name=test",
             "--load=module-native-protocol-unix"},
            20, env) != 0) {
      return;
    }
    for (int attempt = 0; attempt < 50 && !up_; ++attempt) {
      up_ = Run({"pactl", "info"}, 5, env) == 0;
      if (!up_) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    up_ = up_ && Run({"pactl", "set-default-sink", "test"}, 5, env) == 0;
  }
  ~Server() {
    if (home_.empty()) return;
    if (Run({"pactl", "exit"}, 10, Env()) != 0) {
      std::ifstream pidFile(home_ + "/pulse/pid");
      pid_t pid = 0;
      if (pidFile >> pid && pid > 0) kill(pid, SIGTERM);
    }
    std::error_code ignored;
    std::filesystem::remove_all(home_, ignored);
  }
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  bool Up() const { return up_; }
  const std::string& Home() const { return home_; }
  // The changes that point a client at this server.
  std::map<std::string, std::string> Changes() const {
    return {{"XDG_RUNTIME_DIR", home_}, {"HOME", home_}, {"PULSE_SERVER", ""}};
  }
  std::vector<std::string> Env() const { return Environment(Changes()); }
  // Points this process's own sound clients (a benchmark's device) at it.
  void UseInThisProcess() const {
    for (const auto& [name, value] : Changes()) {
      if (value.empty()) {
        unsetenv(name.c_str());
      } else {
        setenv(name.c_str(), value.c_str(), 1);
      }
    }
  }

  // The number of streams playing into the server now; -1 when unknown.
  int Streams() const {
    const std::string out = home_ + "/streams.txt";
    if (Run({"sh", "-c", "pactl list short sink-inputs > " + out}, 5, Env()) != 0) return -1;
    std::ifstream in(out);
    int lines = 0;
    for (std::string line; std::getline(in, line);) ++lines;
    return lines;
  }

private:
  std::string home_;
  bool up_ = false;
};

// Changes that leave a client without any sound server to reach: no
// socket, and no server started on its behalf.
inline std::map<std::string, std::string> NoServer(const std::string& emptyFolder) {
  std::filesystem::permissions(emptyFolder, std::filesystem::perms::owner_all);
  {
    std::ofstream config(emptyFolder + "/client.conf");
    config << "autospawn = no\n";
  }
  return {{"XDG_RUNTIME_DIR", emptyFolder},
          {"HOME", emptyFolder},
          {"PULSE_SERVER", "unix:" + emptyFolder + "/no-such-socket"},
          {"PULSE_CLIENTCONFIG", emptyFolder + "/client.conf"}};
}

}  // namespace private_pulse
