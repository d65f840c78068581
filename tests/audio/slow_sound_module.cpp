// slow_sound_module.cpp: a sound module whose making takes a while and then fails, so that a host can be ended and gone while its opening is still under way.
#include <chrono>
#include <thread>

#include "sound_module.h"

extern "C" __attribute__((visibility("default"))) SoundModule* wirangga_make_sound_module(const AudioOptions&) {
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  return nullptr;
}
