// audio_worker.h: the one thread that does the audio's slow work, a job at a time, in the order asked.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// Loading the SoundFont, fitting a tune's instruments and decoding the clips
// ahead of their first use all read the disk or take milliseconds of
// processor time: they are jobs here, so that neither the window's thread
// nor the device's callback ever waits for them. Jobs run one after another
// in the order they were posted; the thread starts with the first job.
class AudioWorker {
public:
  AudioWorker() = default;
  // Joins the thread: call Quit and WaitUntilIdle first when the wait must
  // have a limit.
  ~AudioWorker();
  AudioWorker(const AudioWorker&) = delete;
  AudioWorker& operator=(const AudioWorker&) = delete;

  void Post(std::function<void()> job);
  // Drops the jobs not yet begun; the one at hand runs to its end.
  void Quit();
  // Waits until the deadline for no job to be queued or running; true then.
  bool WaitUntilIdle(std::chrono::steady_clock::time_point deadline);

private:
  void Run();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::function<void()>> jobs_;
  bool running_ = false;  // a job is at hand
  bool quit_ = false;
  std::thread thread_;
};
