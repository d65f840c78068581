// sdl_state.h: the lock around SDL's process-wide audio state.
#pragma once

#include <shared_mutex>

// SDL's hints and its audio set-up are not safe against other SDL calls from
// another thread: opening or closing the device holds this lock alone,
// decoding a clip holds it shared with other decodings. Never destroyed:
// audio left running at a process's end may still take it.
inline std::shared_timed_mutex& SdlStateMutex() {
  static auto* const mutex = new std::shared_timed_mutex;
  return *mutex;
}
