// manual_clock.h: a clock for the audio that a test moves by hand, so that seconds of silence pass at once.
#pragma once

#include <atomic>
#include <chrono>

#include "audio_clock.h"

class ManualClock {
public:
  // An AudioClock that reads this one and whose open device looks at the
  // silence every few milliseconds of real time.
  AudioClock Clock() {
    AudioClock clock;
    clock.now = [this] { return Now(); };
    clock.restCheckEvery = std::chrono::milliseconds(5);
    return clock;
  }
  std::chrono::steady_clock::time_point Now() const {
    return std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(ticks_.load()));
  }
  void Advance(std::chrono::steady_clock::duration by) { ticks_ += by.count(); }

private:
  // Far from the clock's zero, which the audio takes for "never".
  std::atomic<std::chrono::steady_clock::rep> ticks_{std::chrono::steady_clock::duration(std::chrono::hours(1)).count()};
};
