// audio_system.h: the program's one audio output: the sound-effect voice and
// the MIDI synthesizer mixed into a single device.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio_mixer.h"
#include "fluid_midi_engine.h"
#include "midi_engine.h"
#include "module1.h"
#include "sfx_voice.h"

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
};

class AudioSystem {
public:
  // Returns at once: opening the device, loading the SoundFont and decoding
  // the program's clips run in the background, from here or, deferred, from
  // Start. Without a device everything works and is silent.
  AudioSystem();
  explicit AudioSystem(AudioOptions options);
  // Waits at most endWithin for the audio's threads; see AudioOptions.
  ~AudioSystem();

  // Starts the background work unless it has started already; soundFontReady
  // runs once the SoundFont load has finished (see FluidMidiEngine::StartLoading).
  void Start(std::function<void()> soundFontReady = {});

  SfxPlayer& Sfx();
  MidiEngine& Midi();

  AudioMixer& Mixer();
  SfxVoice& Voice();
  FluidMidiEngine& Synth();
  // Waits, at most `limit`, until the program's clips are decoded ahead
  // (the libraries are then open); true when they are.
  bool WaitUntilClipsReady(std::chrono::milliseconds limit);
  // Opens the device now, waiting at most 5 s; true when one plays.
  bool WaitForDevice();
  // Whether the device is open now (it rests while nothing sounds), and how
  // long its last opening took.
  bool DeviceOpen();
  std::chrono::microseconds LastDeviceOpening();
  std::chrono::microseconds LastDeviceClosing();

  // True once an audio system of this process was left running at its end;
  // the process should then end without running the libraries' own
  // clean-up under the threads still inside them.
  static bool LeftRunning();

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
