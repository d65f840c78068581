// sound_module.h: what the sound module gives the program, and the one function through which the program reaches it.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "audio_clock.h"
#include "midi_engine.h"
#include "module1.h"

struct AudioOptions {
  // Off: no device is opened and the mixer is pulled by hand (tests, benches).
  bool openDevice = true;
  std::string driver;  // an SDL audio driver; empty lets SDL choose
  int periodFrames = 512;
  std::vector<std::string> soundFontPlaces;  // empty: the usual places
  // On: nothing starts before Start, so a window can draw its first frame
  // without the audio's threads competing for the processor.
  bool deferStart = false;
  // How long the end of the audio may wait for its threads (a SoundFont
  // still loading, a device still opening or closing). What has not
  // finished by then is left running, with all it uses, until the process
  // ends: a program closes as fast as its window.
  std::chrono::milliseconds endWithin{40};
  // The images of the clips 1..6, decoded ahead of their first use; none
  // when empty.
  std::function<std::vector<std::uint8_t>(int id)> clipImage;
  AudioClock clock;
};

// The effects and the music as the game plays them, and their threads'
// start and end.
class SoundModule {
public:
  virtual ~SoundModule() = default;
  virtual SfxPlayer& Sfx() = 0;
  virtual MidiEngine& Midi() = 0;
  // Starts the background work unless it has started already;
  // soundFontReady runs once the SoundFont's load has finished, found or
  // not, on a thread of the audio's.
  virtual void Start(std::function<void()> soundFontReady) = 0;
  // Asks the audio's threads to end and waits for them until the deadline;
  // false when one is still busy (it is then left running, with everything
  // it uses, until the process ends). The module may be deleted after a true.
  virtual bool End(std::chrono::steady_clock::time_point deadline) = 0;
};

// The module's one exported function: a new sound module, started unless
// the options' deferStart is set, or null.
using SoundModuleFactory = SoundModule* (*)(const AudioOptions& options);
inline constexpr char kSoundModuleFactory[] = "wirangga_make_sound_module";
// The module's file, beside the program.
inline constexpr char kSoundModuleFile[] = "libwirangga-audio.so";
