// audio_system.h: the sound module's whole: how a clip and a tune reach the speaker, and which thread does what.
//
//   Module1::PlaySfx ──> SfxVoice ─┐                    ┌─> SDL device callback ──> speaker
//                                  ├─> AudioMixer::Mix ─┤   (SdlAudioOutput; opened on the
//   modDXMusic ──> FluidMidiEngine ┘   (one lock)       │    first sound, closed after 3 s
//                  (FluidSynth)                          │    of silence)
//                                                        └─> tests and benches pull by hand
//
// Threads:
// - the window's thread makes every call of the game: PlaySfx swaps a clip
//   decoded ahead into the voice, the music calls change what the
//   synthesizer plays; neither waits for the disk or for another thread;
// - the worker (AudioWorker, "audio-work") loads the SoundFont, makes the
//   synthesizer for a tune's instruments and decodes the clips ahead;
// - the keeper (SdlAudioOutput, "audio-device") opens and closes the
//   device, as opening can block without limit;
// - SDL's device thread calls back for each block and mixes, never waiting:
//   a block whose lock is taken is silence.
// The mixer's lock guards what the callback renders; each class's header
// says what else it guards.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "audio_mixer.h"
#include "fluid_midi_engine.h"
#include "sfx_voice.h"
#include "sound_module.h"

class AudioSystem : public SoundModule {
public:
  // Returns at once: opening the device, loading the SoundFont and decoding
  // the clips run in the background, from here or, deferred, from Start.
  // Without a device everything works and is silent.
  explicit AudioSystem(AudioOptions options);
  // Ends within the options' endWithin; what is still busy then is left
  // running with all it uses.
  ~AudioSystem() override;

  void Start(std::function<void()> soundFontReady = {}) override;
  bool End(std::chrono::steady_clock::time_point deadline) override;
  SfxPlayer& Sfx() override;
  MidiEngine& Midi() override;

  AudioMixer& Mixer();
  SfxVoice& Voice();
  FluidSynthesizer& Synth();
  // Waits, at most `limit`, until the clips are decoded ahead; true when they are.
  bool WaitUntilClipsReady(std::chrono::milliseconds limit);
  // Opens the device now, waiting at most 5 s; true when one plays.
  bool WaitForDevice();
  // Whether the device is open now (it rests while nothing sounds), and how
  // long its last opening and closing took.
  bool DeviceOpen();
  std::chrono::microseconds LastDeviceOpening();
  std::chrono::microseconds LastDeviceClosing();

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
