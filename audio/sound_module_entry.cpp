// sound_module_entry.cpp: the sound module's one exported function.
#include "audio_system.h"

// The program looks it up by the name kSoundModuleFactory, and it is the
// only symbol the module exports.
extern "C" __attribute__((visibility("default"))) SoundModule* wirangga_make_sound_module(const AudioOptions& options) {
  return new AudioSystem(options);
}
