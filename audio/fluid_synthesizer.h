// fluid_synthesizer.h: the one FluidSynth synthesizer: made by the worker, rendered by the device's callback, steered by the engine's calls, all under the mixer's lock.
#pragma once

#include <bitset>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fluidsynth.h>

#include "audio_mixer.h"
#include "audio_worker.h"
#include "fluid_synth_settings.h"
#include "soundfont_subset.h"
#include "standard_midi_file.h"

// One synthesizer at a time, holding only the instruments the tune at hand
// needs: the SoundFont's tables are read once on the worker, and before a
// tune that needs other instruments starts, the worker makes a synthesizer
// afresh with a copy of the SoundFont cut down to that tune's programs (and
// program 0), so the device's callback never reads the disk and no whole
// General MIDI set is ever held. The player advances only with the audio
// that is rendered, so it keeps time with the device.
//
// No call waits for the SoundFont: a tune played while it loads, or while
// its instruments are being fitted, is pending and starts from its
// beginning the moment they are in. Should the SoundFont fail to load, the
// pending tune is dropped.
//
// Who does what, and the one lock:
// - the window's thread steers it (Restart, SetGain, Play, Silence,
//   StillPlaying) through FluidMidiEngine;
// - the worker runs LoadSoundFont and FitInstruments; it alone touches
//   settings_ and index_, and it makes and deletes synthesizers;
// - the device's callback renders through MixInto.
// The mixer's lock (AudioMixer::Guard, held by the callback while it mixes)
// guards everything the three share: state_, soundFont_, synth_,
// instruments_, player_, awake_, gain_, pending_ and scratch_. It is held
// only for moments: no disk and no synthesizer is made under it.
class FluidSynthesizer : public AudioSource {
public:
  // t hundredths of a decibel give kBaseGain * 10^(t / 2000).
  static constexpr double kBaseGain = fluid_synth_settings::kBaseGain;
  // How long the waits for tests and benches wait (the steering never waits).
  static constexpr std::chrono::seconds kLoadWait{60};

  // What the synthesizer can do now. The load moves it from kNotLoaded
  // through kLoading to kReady or, for good, kNoMusic; a tune that needs
  // other instruments moves it from kReady to kFitting and back.
  enum class State {
    kNotLoaded,  // the SoundFont's load has not been asked for
    kLoading,    // the worker is loading the SoundFont
    kReady,      // a synthesizer is up: silent, or playing the tune played last
    kFitting,    // the worker is making a synthesizer for other instruments
    kNoMusic,    // no SoundFont could be loaded: the music stays silent
  };

  // A checked tune, as FluidSynth reads it, and the programs it uses.
  struct Tune {
    std::vector<std::uint8_t> bytes;
    MidiFileFacts facts;
    std::bitset<128> programs;
  };
  using TunePtr = std::shared_ptr<const Tune>;

  // The slow work (the SoundFont's load, a tune's instruments) is posted to
  // the worker, which must outlive the synthesizer's use. The SoundFont is
  // the first one found among the places, in order.
  FluidSynthesizer(AudioMixer& mixer, AudioWorker& worker, std::vector<std::string> soundFontPlaces);
  // Call once the worker has ended or has nothing left to do.
  ~FluidSynthesizer() override;
  FluidSynthesizer(const FluidSynthesizer&) = delete;
  FluidSynthesizer& operator=(const FluidSynthesizer&) = delete;

  // Starts the load unless it has started already. whenLoaded runs once the
  // load has finished, found or not: on the worker, or on the caller's
  // thread when it is over already.
  void StartLoading(std::function<void()> whenLoaded = {});
  // Waits for the SoundFont load to finish; true when one was loaded.
  bool WaitUntilLoaded();
  // Waits until the instruments of the tune played last are in, so that it
  // sounds from the next block on (tests and benches; at most kLoadWait).
  bool WaitUntilSettled();
  State CurrentState();
  // The SoundFont in use, "" when there is none (yet).
  std::string SoundFontPath();
  // Whether the load, finished or not, has or will have a SoundFont.
  bool SoundFontExpected();

  // Started afresh: every sound off, controllers and programs reset, reverb
  // and chorus emptied, the gain back to kBaseGain.
  void Restart();
  void SetGain(double gain);
  // Ends what plays and plays the tune from its beginning, now or once its
  // instruments are in; false when it cannot (no music, no player).
  bool Play(const TunePtr& tune);
  // Ends the tune, a pending one and every sound at once, the gain kept.
  void Silence();
  // Whether the tune played last, this one, still sounds: pending, or its
  // player short of the end of its last note.
  bool StillPlaying(const Tune& tune);

  void MixInto(float* stereo, int frames) override;
  bool Sounding() const override;

private:
  // Jobs of the worker.
  void LoadSoundFont();
  void FitInstruments(const TunePtr& tune);

  // With the mixer's lock held.
  bool HasInstrumentsLocked(const Tune& tune) const;
  // Starts the tune now if its instruments are in, else keeps it pending
  // and asks the worker for them.
  void PlayWhenReadyLocked(const TunePtr& tune);
  bool StartPlayerLocked(const Tune& tune);
  bool PlayerRunningLocked() const;
  void SilenceLocked();

  // A synthesizer that reads SoundFonts lent from memory too.
  fluid_synth_t* NewSynth();
  // Loads the SoundFont cut down to the programs (and program 0); its id,
  // or FLUID_FAILED.
  static int LoadSubset(fluid_synth_t* synth, const SoundFontIndex& index, const std::bitset<128>& programs);

  AudioMixer& mixer_;
  AudioWorker& worker_;
  const std::vector<std::string> places_;

  // The worker's alone, once the load has begun.
  fluid_settings_t* settings_ = nullptr;
  std::optional<SoundFontIndex> index_;  // none: the SoundFont is loaded whole

  // Under the mixer's lock.
  State state_ = State::kNotLoaded;
  std::string soundFont_;
  fluid_synth_t* synth_ = nullptr;  // away from the callback while kFitting
  // The programs the synthesizer holds besides program 0 (all of them when
  // the SoundFont is loaded whole).
  std::bitset<128> instruments_;
  fluid_player_t* player_ = nullptr;
  bool awake_ = false;  // the synthesizer may sound and is rendered
  double gain_ = kBaseGain;
  TunePtr pending_;  // played while kLoading or kFitting: starts on kReady
  std::vector<float> scratch_;
};
