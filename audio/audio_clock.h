// audio_clock.h: the clock the audio measures its silences on.
#pragma once

#include <chrono>
#include <functional>

// The steady clock in the program; a test moves a clock of its own by hand,
// so that seconds of silence pass at once.
struct AudioClock {
  std::function<std::chrono::steady_clock::time_point()> now = [] { return std::chrono::steady_clock::now(); };
  // How often an open device looks whether the silence has lasted long
  // enough to rest (a test with a clock of its own looks often).
  std::chrono::milliseconds restCheckEvery{1000};
};
