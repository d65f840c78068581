// cross_thread_call.h: a call that other threads ask the window's thread to make, through an eventfd.
#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

// The audio's threads ask the window's thread to start the music once the
// SoundFont is in. They do it through an eventfd that the window's event
// loop watches, not through Qt's queue of posted events: Qt guards that
// queue with locks that ThreadSanitizer cannot see, so every hand-over
// through it would read as a race, and no thread of ours touches Qt.
class CrossThreadCall {
public:
  // `call` runs on the thread that makes this object, from its event loop,
  // once for each batch of posts that arrived since it last ran.
  explicit CrossThreadCall(std::function<void()> call);
  ~CrossThreadCall();
  CrossThreadCall(const CrossThreadCall&) = delete;
  CrossThreadCall& operator=(const CrossThreadCall&) = delete;

  // What another thread calls to ask for the call. It never waits for the
  // window's thread, and may be kept and called after this object has gone,
  // when it does nothing: a thread left to the process's end may still
  // hold it.
  std::function<void()> Poster() const;

private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
  std::function<void()> call_;
  std::unique_ptr<QSocketNotifier> notifier_;
};
