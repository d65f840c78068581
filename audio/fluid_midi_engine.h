// fluid_midi_engine.h: the MIDI engine on FluidSynth, rendering into the mixer.
#pragma once

#include <bitset>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <fluidsynth.h>

#include "audio_mixer.h"
#include "audio_worker.h"
#include "midi_engine.h"
#include "soundfont_subset.h"
#include "standard_midi_file.h"

// One synthesizer at a time, holding only the instruments the tune at hand
// needs: the SoundFont's tables are read once on the worker, and before a
// tune that needs other instruments starts, the worker makes a synthesizer
// afresh with a copy of the SoundFont cut down to that tune's programs (and
// program 0), so the device's callback never reads the disk and no whole
// General MIDI set is ever held. A performance is that synthesizer started
// afresh (every sound off, controllers and programs reset, reverb and
// chorus emptied), not a second synthesizer; only the performance
// initialised last plays, and a playback belongs to the performance that
// started it. The player advances only with the audio that is rendered, so
// it keeps time with the device.
//
// No call waits for the SoundFont. Until it is loaded, a performance comes
// up when a SoundFont file is there to be loaded, its volume is kept, and a
// tune played meanwhile starts from its beginning the moment its instruments
// are in: it counts as playing from PlaySegment on, as a tune does that no
// device has pulled yet. Should that file then fail to load, the pending
// tune is dropped and no longer counts as playing.
class FluidMidiEngine : public MidiEngine, public AudioSource {
public:
  // The master volume 0 (0.00 dB) is this synthesizer gain; t hundredths of
  // a decibel give kBaseGain * 10^(t / 2000).
  static constexpr double kBaseGain = 0.2;
  // How long the waits for tests and benches wait (the engine calls never wait).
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

  // The slow work (the SoundFont's load, a tune's instruments) is posted to
  // the worker, which must outlive the engine's use. The SoundFont is the
  // first one found among the places, in order; its load starts with
  // StartLoading or with the first performance.
  FluidMidiEngine(AudioMixer& mixer, AudioWorker& worker, std::vector<std::string> soundFontPlaces);
  // Call once the worker has ended or has nothing left to do.
  ~FluidMidiEngine() override;
  FluidMidiEngine(const FluidMidiEngine&) = delete;
  FluidMidiEngine& operator=(const FluidMidiEngine&) = delete;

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

  MidiLoader CreateLoader() override;
  MidiPerformance CreatePerformance() override;
  bool InitPerformance(MidiPerformance performance) override;
  bool SetPort(MidiPerformance performance, int port, int channelGroups) override;
  bool SetMasterAutoDownload(MidiPerformance performance, bool on) override;
  bool SetMasterVolume(MidiPerformance performance, std::int32_t volume) override;
  bool IsPlaying(MidiPerformance performance, MidiSegment segment, MidiSegmentState state) override;
  bool Stop(MidiPerformance performance, MidiSegment segment, MidiSegmentState state,
            std::int32_t time, std::int32_t flags) override;
  MidiSegment LoadSegment(MidiLoader loader, const std::string& path) override;
  bool SetSearchDirectory(MidiLoader loader, const std::string& folder) override;
  bool SetStandardMidiFile(MidiSegment segment) override;
  bool SetStartPoint(MidiSegment segment, std::int32_t start) override;
  MidiSegmentState PlaySegment(MidiPerformance performance, MidiSegment segment,
                               std::int32_t flags, std::int32_t startTime) override;
  void ReleaseLoader(MidiLoader loader) override;
  void ReleasePerformance(MidiPerformance performance) override;
  void ReleaseSegment(MidiSegment segment) override;
  void ReleaseSegmentState(MidiSegmentState state) override;

  void MixInto(float* stereo, int frames) override;
  bool Sounding() const override;

private:
  struct Tune {
    std::vector<std::uint8_t> bytes;
    MidiFileFacts facts;
    std::bitset<128> programs;
  };
  using TunePtr = std::shared_ptr<const Tune>;
  struct Playback {
    MidiPerformance performance;
    MidiSegment segment;
    TunePtr tune;
  };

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
  // Ends the player, a pending tune and every sound at once, reverb and
  // chorus emptied (a system reset), the volume kept.
  void SilenceLocked();

  // A synthesizer that reads SoundFonts lent from memory too.
  fluid_synth_t* NewSynth();
  // Loads the SoundFont cut down to the programs (and program 0); its id,
  // or FLUID_FAILED.
  static int LoadSubset(fluid_synth_t* synth, const SoundFontIndex& index, const std::bitset<128>& programs);
  // Whether the load, finished or not, has or will have a SoundFont.
  bool SoundFontExpected();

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

  // The window's thread's alone: the engine calls.
  std::uint32_t lastId_ = 0;
  std::set<std::uint32_t> loaders_;
  std::set<std::uint32_t> performances_;
  std::map<std::uint32_t, TunePtr> segments_;
  std::map<std::uint32_t, Playback> playbacks_;
  MidiPerformance current_;           // the performance initialised last
  MidiSegmentState currentPlayback_;  // the one the player plays
};
