// cross_thread_call.cpp: the eventfd between the posting threads and the window's event loop.
#include "cross_thread_call.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <mutex>

#include "ui_log.h"

// What the posters share with the window's side: the eventfd stays open as
// long as anybody holds a poster; `open` says whether anybody still reads.
struct CrossThreadCall::Shared {
  std::mutex mutex;  // guards `open` against the window's side going
  bool open = true;
  const int fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  ~Shared() {
    if (fd >= 0) close(fd);
  }
};

CrossThreadCall::CrossThreadCall(std::function<void()> call)
    : shared_(std::make_shared<Shared>()), call_(std::move(call)) {
  if (shared_->fd < 0) {
    qCDebug(uiLog) << "no eventfd for calls from other threads:" << strerror(errno);
    return;
  }
  notifier_ = std::make_unique<QSocketNotifier>(shared_->fd, QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
    std::uint64_t posts = 0;
    if (read(shared_->fd, &posts, sizeof posts) == sizeof posts && call_) call_();
  });
}

CrossThreadCall::~CrossThreadCall() {
  std::lock_guard lock(shared_->mutex);
  shared_->open = false;
}

std::function<void()> CrossThreadCall::Poster() const {
  return [shared = shared_] {
    std::lock_guard lock(shared->mutex);
    if (!shared->open || shared->fd < 0) return;
    const std::uint64_t one = 1;
    // The counter only fails to take a post when it is nearly full, which
    // leaves the window's side with a post to read all the same.
    [[maybe_unused]] const ssize_t written = write(shared->fd, &one, sizeof one);
  };
}
