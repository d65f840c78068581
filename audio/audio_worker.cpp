// audio_worker.cpp: the job queue and its thread.
#include "audio_worker.h"

#include <pthread.h>

AudioWorker::~AudioWorker() {
  Quit();
  if (thread_.joinable()) thread_.join();
}

void AudioWorker::Post(std::function<void()> job) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (quit_) return;
  jobs_.push_back(std::move(job));
  if (!thread_.joinable()) thread_ = std::thread(&AudioWorker::Run, this);
  changed_.notify_all();
}

void AudioWorker::Quit() {
  std::lock_guard<std::mutex> lock(mutex_);
  quit_ = true;
  jobs_.clear();
  changed_.notify_all();
}

bool AudioWorker::WaitUntilIdle(std::chrono::steady_clock::time_point deadline) {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_until(lock, deadline, [this] { return jobs_.empty() && !running_; });
}

void AudioWorker::Run() {
  pthread_setname_np(pthread_self(), "audio-work");
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return quit_ || !jobs_.empty(); });
    if (jobs_.empty()) break;  // quit, with nothing left to do
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    running_ = true;
    lock.unlock();
    job();
    job = nullptr;  // what the job held goes before the worker counts as idle
    lock.lock();
    running_ = false;
    changed_.notify_all();
  }
}
