// monitor_recording.h: the null sink "test" of a private PulseAudio server recorded through its monitor, and how loud a stretch of it is.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace monitor_recording {

inline constexpr std::size_t kRate = 44100;  // frames per second, two channels

// The stretch's RMS and its peak, as floats in -1..1.
inline double Rms(const std::vector<float>& samples) {
  double sum = 0;
  for (float s : samples) sum += double{s} * s;
  return samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

inline float Peak(const std::vector<float>& samples) {
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::abs(s));
  return peak;
}

// The loudest 50 ms stretch of a recording, as RMS: a short clip stands out
// of a long recording, which a mean over the whole would hide.
inline double LoudestWindow(const std::vector<float>& samples) {
  const std::size_t window = 2 * kRate / 20;
  double best = 0;
  for (std::size_t at = 0; at + window <= samples.size(); at += window / 2) {
    best = std::max(best, Rms(std::vector<float>(samples.begin() + static_cast<std::ptrdiff_t>(at),
                                                 samples.begin() + static_cast<std::ptrdiff_t>(at + window))));
  }
  return best;
}

// Records the sink's monitor as float stereo at kRate, all the time, with
// parec run in the server's environment `env` ("NAME=value" strings); a
// test marks Frames() before an action and reads what followed with After().
// parec ends by itself after `seconds`, should the test die before Stop().
class Recording {
public:
  explicit Recording(std::vector<std::string> env, int seconds = 120) : env_(std::move(env)), seconds_(seconds) {}
  ~Recording() { Stop(); }
  Recording(const Recording&) = delete;
  Recording& operator=(const Recording&) = delete;

  bool Start() {
    int fds[2];
    if (pipe(fds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args = {"timeout", "-k", "2", std::to_string(seconds_), "parec", "-d", "test.monitor",
                                     "--raw", "--format=float32le", "--channels=2", "--rate=44100",
                                     "--latency-msec=20"};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : env_) envp.push_back(e.data());
    envp.push_back(nullptr);
    const int spawned = posix_spawnp(&pid_, "timeout", &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
      pid_ = 0;
      close(fds[0]);
      return false;
    }
    reader_ = std::thread([this, fd = fds[0]] {
      std::vector<float> chunk(4096);
      std::size_t carried = 0;  // bytes of a float that a read split
      auto* bytes = reinterpret_cast<char*>(chunk.data());
      for (;;) {
        const ssize_t got = read(fd, bytes + carried, chunk.size() * sizeof(float) - carried);
        if (got <= 0) break;
        const std::size_t have = carried + static_cast<std::size_t>(got);
        const std::size_t whole = have / sizeof(float);
        {
          std::lock_guard<std::mutex> lock(mutex_);
          samples_.insert(samples_.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(whole));
        }
        carried = have - whole * sizeof(float);
        std::copy(bytes + whole * sizeof(float), bytes + have, bytes);
      }
      close(fd);
    });
    return true;
  }

  void Stop() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
      pid_ = 0;
    }
    if (reader_.joinable()) reader_.join();
  }

  std::size_t Frames() {
    std::lock_guard<std::mutex> lock(mutex_);
    return samples_.size() / 2;
  }

  // Waits until `frames` frames past `from` have been recorded (at most a
  // little longer than they last) and answers them; fewer when the
  // recording stopped.
  std::vector<float> After(std::size_t from, std::size_t frames) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(5) + std::chrono::milliseconds(frames * 1000 / kRate);
    while (Frames() < from + frames && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::lock_guard<std::mutex> lock(mutex_);
    const std::size_t end = std::min(samples_.size(), 2 * (from + frames));
    const std::size_t begin = std::min(end, 2 * from);
    return std::vector<float>(samples_.begin() + static_cast<std::ptrdiff_t>(begin),
                              samples_.begin() + static_cast<std::ptrdiff_t>(end));
  }

private:
  std::vector<std::string> env_;
  int seconds_;
  pid_t pid_ = 0;
  std::thread reader_;
  std::mutex mutex_;
  std::vector<float> samples_;
};

}  // namespace monitor_recording
