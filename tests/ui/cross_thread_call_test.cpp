// cross_thread_call_test.cpp: calls that other threads ask of the window's thread.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <functional>
#include <thread>

#include "cross_thread_call.h"

namespace {

// Runs the window's event loop until `done`, or at most ten seconds.
bool RunEventsUntil(const std::function<bool()>& done) {
  QDeadlineTimer deadline(10000);
  while (!done() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  return done();
}

TEST(CrossThreadCall, PostsFromAnotherThreadAreCalledOnTheWindowsThread) {
  int calls = 0;
  QThread* calledOn = nullptr;
  CrossThreadCall call([&] {
    ++calls;
    calledOn = QThread::currentThread();
  });
  std::thread([post = call.Poster()] { post(); }).join();
  ASSERT_TRUE(RunEventsUntil([&] { return calls > 0; }));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(calledOn, QCoreApplication::instance()->thread());

  // Posts that arrive together are one call; a later post is another.
  std::thread([post = call.Poster()] {
    post();
    post();
  }).join();
  ASSERT_TRUE(RunEventsUntil([&] { return calls > 1; }));
  QCoreApplication::processEvents();
  EXPECT_EQ(calls, 2);
}

// A thread left to the process's end may post after the window has gone.
TEST(CrossThreadCall, APosterThatOutlivesTheCallDoesNothing) {
  int calls = 0;
  std::function<void()> post;
  {
    CrossThreadCall call([&] { ++calls; });
    post = call.Poster();
  }
  std::thread([&post] { post(); }).join();
  QCoreApplication::processEvents();
  EXPECT_EQ(calls, 0);
}

}  // namespace
