// fluid_midi_engine.h: the MIDI engine on FluidSynth, rendering into the mixer.
#pragma once

#include <bitset>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "audio_mixer.h"
#include "midi_engine.h"
#include "soundfont_subset.h"
#include "standard_midi_file.h"

typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_synth_t fluid_synth_t;
typedef struct _fluid_player_t fluid_player_t;

// One synthesizer at a time, holding only the instruments the tune at hand
// needs: the SoundFont's tables are read once in the background, and before
// a tune that needs other instruments starts, a synthesizer is made afresh
// there with a copy of the SoundFont cut down to that tune's programs (and
// program 0), so the device's callback never reads the disk and no whole
// General MIDI set is ever held. A performance is that synthesizer
// started afresh (every sound off, controllers and programs reset, reverb
// and chorus emptied), not a second synthesizer; only the performance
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
  // How long WaitUntilLoaded waits (tests and benches; the engine calls
  // never wait).
  static constexpr std::chrono::seconds kLoadWait{60};

  // Loads the first SoundFont found among the places, in order, in the
  // background: at once, or with loadNow false from StartLoading on.
  FluidMidiEngine(AudioMixer& mixer, std::vector<std::string> soundFontPlaces, bool loadNow = true);
  ~FluidMidiEngine() override;
  FluidMidiEngine(const FluidMidiEngine&) = delete;
  FluidMidiEngine& operator=(const FluidMidiEngine&) = delete;

  // Starts the load unless it has started already. whenLoaded runs once the
  // load has finished, found or not: on the loading thread, or on the
  // caller's when it is over already.
  void StartLoading(std::function<void()> whenLoaded = {});
  // Waits for the SoundFont load to finish; true when one was loaded.
  bool WaitUntilLoaded();
  // Waits until the deadline for the loading thread, if any, to have
  // nothing left to do: the SoundFont loaded and no tune's instruments
  // still being loaded.
  bool WaitLoadFinished(std::chrono::steady_clock::time_point deadline);
  // Waits until the instruments of the tune played last are in, so that it
  // sounds from the next block on (tests and benches; at most kLoadWait).
  bool WaitUntilSettled();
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
  struct Playback {
    MidiPerformance performance;
    MidiSegment segment;
    std::shared_ptr<const Tune> tune;
  };

  void Load(std::vector<std::string> places);
  void RunLoad(std::vector<std::string> places);
  // On the loading thread: puts the tune's instruments into the synthesizer,
  // taken from the callback meanwhile, and starts the tune if it is still
  // the one to play.
  void FitInstruments(const std::shared_ptr<const Tune>& tune);
  // With the lock held: whether the synthesizer has every instrument of the tune.
  bool HasInstrumentsLocked(const Tune& tune) const;
  // A synthesizer that reads SoundFonts lent from memory too.
  static fluid_synth_t* NewSynth(fluid_settings_t* settings);
  // Loads the SoundFont cut down to the programs (and program 0); its id,
  // or FLUID_FAILED.
  static int LoadSubset(fluid_synth_t* synth, const SoundFontIndex& index, const std::bitset<128>& programs);
  // With the mixer's lock held: ends the player, a pending tune and every
  // sound at once, reverb and chorus emptied (a system reset), the volume
  // kept.
  void SilenceLocked();
  // With the lock held and a synthesizer: a new player for the tune.
  bool StartPlayerLocked(const Tune& tune);
  bool PlayerRunningLocked() const;
  // Whether the load, finished or not, has or will have a SoundFont.
  bool SoundFontExpected();

  AudioMixer& mixer_;

  // Set once by the load; read only after it (WaitUntilLoaded) or under the lock.
  fluid_settings_t* settings_ = nullptr;
  fluid_synth_t* synth_ = nullptr;
  std::string soundFont_;
  std::vector<std::string> places_;  // until the load starts
  const std::vector<std::string> allPlaces_;
  std::function<void()> whenLoaded_;
  std::mutex loadMutex_;
  std::condition_variable loadDone_;
  std::condition_variable workToDo_;
  bool loaded_ = false;
  bool loading_ = false;  // the load has started
  bool busy_ = false;     // the loading thread has work in hand
  bool quit_ = false;
  std::shared_ptr<const Tune> fitRequest_;  // a tune whose instruments are wanted
  std::thread loadThread_;

  // Touched by the loading thread alone.
  std::optional<SoundFontIndex> index_;  // none: the SoundFont is loaded whole

  // Under the mixer's lock, set by the loading thread: the programs the
  // synthesizer holds besides program 0 (all of them when loaded whole).
  std::bitset<128> instruments_;

  // Under the mixer's lock: what the callback renders.
  fluid_player_t* player_ = nullptr;
  bool awake_ = false;  // the synthesizer may sound and is rendered
  double gain_ = kBaseGain;
  std::shared_ptr<const Tune> pending_;  // played before its instruments were in
  std::vector<float> scratch_;

  // Touched only by the thread that makes the engine calls.
  std::uint32_t lastId_ = 0;
  std::set<std::uint32_t> loaders_;
  std::set<std::uint32_t> performances_;
  std::map<std::uint32_t, std::shared_ptr<const Tune>> segments_;
  std::map<std::uint32_t, Playback> playbacks_;
  MidiPerformance current_;          // the performance initialised last
  MidiSegmentState currentPlayback_;  // the one the player plays
};
