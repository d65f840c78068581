// fluid_midi_engine.cpp: FluidSynth behind the engine calls: the background load, playbacks, the silent stop.
#include "fluid_midi_engine.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>

#include "audio_libraries.h"
#include "audio_log.h"
#include "midi_file_normaliser.h"
#include "soundfont_in_memory.h"

namespace {

// Called only where the libraries are known to be open: a synthesizer
// exists only once they are.
const AudioLibraries& Lib() { return *OpenAudioLibraries(); }

// Below this peak (-100 dBFS) with no voice left the synthesizer is silent.
constexpr float kQuietPeak = 1e-5f;
constexpr int kScratchFrames = 1024;
constexpr int kVoices = 64;

// Linear interpolation, as the wavetable synthesizers of the tunes' era had:
// it renders the densest tune half again as fast as FluidSynth's default.
// A system reset puts the default back, so it is set after each one.
void UseLinearInterpolation(fluid_synth_t* synth) {
  Lib().fluid_synth_set_interp_method(synth, -1, FLUID_INTERP_LINEAR);
}

bool IsOrdinaryFile(const std::string& path) {
  struct stat info{};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

FluidMidiEngine::FluidMidiEngine(AudioMixer& mixer, std::vector<std::string> soundFontPlaces, bool loadNow)
    : mixer_(mixer),
      places_(soundFontPlaces),
      allPlaces_(std::move(soundFontPlaces)),
      scratch_(kScratchFrames * AudioMixer::kChannels) {
  mixer_.AddSource(this);
  if (loadNow) StartLoading();
}

FluidMidiEngine::~FluidMidiEngine() {
  {
    std::lock_guard<std::mutex> lock(loadMutex_);
    quit_ = true;
  }
  workToDo_.notify_all();
  if (loadThread_.joinable()) loadThread_.join();
  fluid_synth_t* synth = nullptr;
  {
    AudioMixer::Guard guard(mixer_);
    if (player_ != nullptr) Lib().delete_fluid_player(player_);
    player_ = nullptr;
    std::swap(synth, synth_);
  }
  if (synth != nullptr) Lib().delete_fluid_synth(synth);
  if (settings_ != nullptr) Lib().delete_fluid_settings(settings_);
}

void FluidMidiEngine::StartLoading(std::function<void()> whenLoaded) {
  std::unique_lock<std::mutex> lock(loadMutex_);
  if (loaded_) {
    lock.unlock();
    if (whenLoaded) whenLoaded();
    return;
  }
  if (whenLoaded) {
    std::function<void()> earlier = std::move(whenLoaded_);
    whenLoaded_ = [earlier = std::move(earlier), later = std::move(whenLoaded)] {
      if (earlier) earlier();
      later();
    };
  }
  if (loading_) return;
  loading_ = true;
  busy_ = true;
  loadThread_ = std::thread(&FluidMidiEngine::RunLoad, this, std::move(places_));
}

void FluidMidiEngine::RunLoad(std::vector<std::string> places) {
  Load(std::move(places));
  std::function<void()> whenLoaded;
  {
    std::lock_guard<std::mutex> lock(loadMutex_);
    whenLoaded.swap(whenLoaded_);
  }
  if (whenLoaded) whenLoaded();
  // From here on the thread loads the instruments of each tune that needs
  // others than the synthesizer holds, the latest asked for first.
  std::unique_lock<std::mutex> lock(loadMutex_);
  for (;;) {
    busy_ = false;
    loadDone_.notify_all();
    workToDo_.wait(lock, [this] { return quit_ || fitRequest_ != nullptr; });
    if (quit_) break;
    std::shared_ptr<const Tune> tune = std::move(fitRequest_);
    fitRequest_.reset();
    busy_ = true;
    lock.unlock();
    FitInstruments(tune);
    lock.lock();
  }
  busy_ = false;
  loadDone_.notify_all();
}

bool FluidMidiEngine::WaitLoadFinished(std::chrono::steady_clock::time_point deadline) {
  std::unique_lock<std::mutex> lock(loadMutex_);
  return loadDone_.wait_until(lock, deadline, [this] { return !loading_ || !busy_; });
}

bool FluidMidiEngine::WaitUntilSettled() {
  std::unique_lock<std::mutex> lock(loadMutex_);
  return loadDone_.wait_for(lock, kLoadWait, [this] { return (loaded_ || !loading_) && !busy_ && fitRequest_ == nullptr; });
}

void FluidMidiEngine::Load(std::vector<std::string> places) {
  fluid_settings_t* settings = OpenAudioLibraries()->fluid ? Lib().new_fluid_settings() : nullptr;
  fluid_synth_t* synth = nullptr;
  std::string found;
  if (settings != nullptr) {
    Lib().fluid_settings_setnum(settings, "synth.sample-rate", AudioMixer::kRate);
    Lib().fluid_settings_setnum(settings, "synth.gain", kBaseGain);
    Lib().fluid_settings_setint(settings, "synth.lock-memory", 0);
    Lib().fluid_settings_setint(settings, "synth.cpu-cores", 1);
    // Gongs ring long and their tails pile up; past 64 voices the quietest
    // released ones give way (35 dB below the music), which keeps the
    // synthesizer at a small share of one core.
    Lib().fluid_settings_setint(settings, "synth.polyphony", kVoices);
    // Every sample of the instruments loaded is read in with them, here:
    // read when a channel first takes an instrument up, it would be read
    // inside the device's callback, or on the window's thread at a reset.
    Lib().fluid_settings_setint(settings, "synth.dynamic-sample-loading", 0);
    // The player's clock is the rendered audio: no sound, no progress.
    Lib().fluid_settings_setstr(settings, "player.timing-source", "sample");
    synth = NewSynth(settings);
  }
  if (synth != nullptr) {
    for (const std::string& place : places) {
      if (!IsOrdinaryFile(place)) continue;
      // Program 0 alone at first, the instrument every channel starts on; a
      // SoundFont this cannot cut is loaded whole.
      std::optional<SoundFontIndex> index = ReadSoundFontIndex(place);
      int id = FLUID_FAILED;
      if (index) id = LoadSubset(synth, *index, {});
      if (id == FLUID_FAILED) {
        index.reset();
        id = Lib().fluid_synth_sfload(synth, place.c_str(), 1);
      }
      if (id != FLUID_FAILED) {
        found = place;
        index_ = std::move(index);
        break;
      }
    }
    if (!found.empty()) UseLinearInterpolation(synth);
    if (found.empty()) {
      NoteAudioError("no General MIDI SoundFont found: the music stays silent");
      Lib().delete_fluid_synth(synth);
      synth = nullptr;
    }
  }
  bool woken = false;
  std::shared_ptr<const Tune> fit;
  {
    AudioMixer::Guard guard(mixer_);
    synth_ = synth;
    if (synth_ != nullptr) {
      if (!index_) instruments_.set();
      Lib().fluid_synth_set_gain(synth_, static_cast<float>(gain_));
      // A tune played while the SoundFont was loading starts now, or once
      // its instruments are in.
      if (pending_ && HasInstrumentsLocked(*pending_)) {
        woken = awake_ = StartPlayerLocked(*pending_);
        pending_.reset();
      }
      fit = pending_;
    }
    if (synth_ == nullptr) pending_.reset();
  }
  if (woken) mixer_.Wake();
  std::lock_guard<std::mutex> lock(loadMutex_);
  if (fit) fitRequest_ = std::move(fit);
  settings_ = settings;
  soundFont_ = found;
  loaded_ = true;
  loadDone_.notify_all();
}

bool FluidMidiEngine::WaitUntilLoaded() {
  std::unique_lock<std::mutex> lock(loadMutex_);
  loadDone_.wait_for(lock, kLoadWait, [this] { return loaded_; });
  return loaded_ && !soundFont_.empty();
}

std::string FluidMidiEngine::SoundFontPath() {
  std::lock_guard<std::mutex> lock(loadMutex_);
  return soundFont_;
}

MidiLoader FluidMidiEngine::CreateLoader() {
  MidiLoader loader{++lastId_};
  loaders_.insert(loader.id);
  return loader;
}

MidiPerformance FluidMidiEngine::CreatePerformance() {
  MidiPerformance performance{++lastId_};
  performances_.insert(performance.id);
  return performance;
}

bool FluidMidiEngine::SoundFontExpected() {
  {
    std::lock_guard<std::mutex> lock(loadMutex_);
    if (loaded_) return !soundFont_.empty();
  }
  // Still loading: the load takes the first of these that is a file, and
  // fails only on a damaged one.
  // Called on the window's thread: a FluidSynth still being opened is
  // counted on, and should it be missing the load fails like a damaged file.
  const AudioLibraries* libraries = AudioLibrariesIfOpen();
  if (libraries != nullptr && !libraries->fluid) return false;
  return std::any_of(allPlaces_.begin(), allPlaces_.end(), IsOrdinaryFile);
}

bool FluidMidiEngine::InitPerformance(MidiPerformance performance) {
  if (!performances_.count(performance.id)) return false;
  // The first init after start-up may come before the SoundFont has
  // finished loading, or even started; it does not wait for it.
  StartLoading();
  if (!SoundFontExpected()) {
    NoteAudioError("no General MIDI SoundFont found: the music stays silent");
    return false;
  }
  AudioMixer::Guard guard(mixer_);
  gain_ = kBaseGain;
  SilenceLocked();
  current_ = performance;
  currentPlayback_ = {};
  return true;
}

bool FluidMidiEngine::SetPort(MidiPerformance performance, int port, int channelGroups) {
  // There is one port, the default one, and the synthesizer's 16 channels
  // serve any number of channel groups a General MIDI tune uses.
  return performance == current_ && performance && port == -1 && channelGroups > 0;
}

bool FluidMidiEngine::SetMasterAutoDownload(MidiPerformance performance, bool) {
  // A tune's instruments are always loaded before it plays.
  return performance == current_ && performance;
}

bool FluidMidiEngine::SetMasterVolume(MidiPerformance performance, std::int32_t volume) {
  if (!performance || performance != current_) return false;
  const double gain = std::clamp(kBaseGain * std::pow(10.0, volume / 2000.0), 0.0, 10.0);
  AudioMixer::Guard guard(mixer_);
  gain_ = gain;
  if (synth_ != nullptr) Lib().fluid_synth_set_gain(synth_, static_cast<float>(gain));
  return true;
}

bool FluidMidiEngine::PlayerRunningLocked() const {
  return player_ != nullptr && Lib().fluid_player_get_status(player_) != FLUID_PLAYER_DONE;
}

bool FluidMidiEngine::IsPlaying(MidiPerformance performance, MidiSegment segment, MidiSegmentState state) {
  if (!state || state != currentPlayback_ || !performance || performance != current_) return false;
  const Playback& playback = playbacks_.at(state.id);
  if (playback.performance != performance || playback.segment != segment) return false;
  // FluidSynth reports a finished file as playing for a while after its
  // end; the playback is over once its last note has been let go.
  AudioMixer::Guard guard(mixer_);
  if (pending_) return true;
  if (!PlayerRunningLocked() || !playback.tune->facts.hasNotes) return false;
  const int tick = Lib().fluid_player_get_current_tick(player_);
  return tick >= 0 && static_cast<std::uint32_t>(tick) < playback.tune->facts.lastNoteEndTick;
}

bool FluidMidiEngine::Stop(MidiPerformance performance, MidiSegment, MidiSegmentState state,
                           std::int32_t, std::int32_t) {
  if (!performances_.count(performance.id)) return false;
  auto it = playbacks_.find(state.id);
  if (it == playbacks_.end() || it->second.performance != performance) return false;
  // Only the latest playback can still sound; an older one is over already.
  if (state == currentPlayback_ && performance == current_) {
    AudioMixer::Guard guard(mixer_);
    SilenceLocked();
  }
  return true;
}

MidiSegment FluidMidiEngine::LoadSegment(MidiLoader loader, const std::string& path) {
  if (!loaders_.count(loader.id)) return {};
  std::optional<std::vector<std::uint8_t>> bytes = ReadTuneFile(path);
  if (!bytes) return {};
  // FluidSynth gets the checked tune rewritten in a form it reads exactly as
  // the check did; what the check refuses fails here and keeps the old tune.
  std::optional<SynthTune> tune = NormaliseStandardMidiFile(bytes->data(), bytes->size());
  if (!tune) return {};
  MidiSegment segment{++lastId_};
  segments_[segment.id] = std::make_shared<const Tune>(Tune{std::move(tune->bytes), tune->facts, tune->programs});
  return segment;
}

bool FluidMidiEngine::SetSearchDirectory(MidiLoader loader, const std::string&) {
  // A tune that names no other file needs no folder to search.
  return loaders_.count(loader.id) > 0;
}

bool FluidMidiEngine::SetStandardMidiFile(MidiSegment segment) {
  // Every tune that loads is a checked Standard MIDI File.
  return segments_.count(segment.id) > 0;
}

bool FluidMidiEngine::SetStartPoint(MidiSegment segment, std::int32_t start) {
  // A tune always starts from its beginning.
  return segments_.count(segment.id) > 0 && start == 0;
}

MidiSegmentState FluidMidiEngine::PlaySegment(MidiPerformance performance, MidiSegment segment,
                                              std::int32_t flags, std::int32_t startTime) {
  auto tune = segments_.find(segment.id);
  if (!performance || performance != current_ || tune == segments_.end() || flags != 0 ||
      startTime != 0) {
    return {};
  }
  bool started = false;
  bool fit = false;
  {
    AudioMixer::Guard guard(mixer_);
    SilenceLocked();
    if (synth_ != nullptr && HasInstrumentsLocked(*tune->second)) {
      started = awake_ = StartPlayerLocked(*tune->second);
    } else {
      // Starts the moment its instruments are in (Load, FitInstruments).
      pending_ = tune->second;
      started = fit = true;
    }
  }
  if (fit) {
    {
      std::lock_guard<std::mutex> lock(loadMutex_);
      fitRequest_ = tune->second;
    }
    workToDo_.notify_all();
  }
  if (!started) return {};
  mixer_.Wake();
  MidiSegmentState state{++lastId_};
  playbacks_[state.id] = Playback{performance, segment, tune->second};
  currentPlayback_ = state;
  return state;
}

void FluidMidiEngine::ReleaseLoader(MidiLoader loader) { loaders_.erase(loader.id); }

void FluidMidiEngine::ReleasePerformance(MidiPerformance performance) {
  if (!performances_.erase(performance.id) || performance != current_) return;
  {
    AudioMixer::Guard guard(mixer_);
    SilenceLocked();
  }
  current_ = {};
  currentPlayback_ = {};
}

void FluidMidiEngine::ReleaseSegment(MidiSegment segment) {
  // A playback keeps its own share of the tune.
  segments_.erase(segment.id);
}

void FluidMidiEngine::ReleaseSegmentState(MidiSegmentState state) {
  if (state == currentPlayback_) return;  // still answers IsPlaying
  playbacks_.erase(state.id);
}

bool FluidMidiEngine::HasInstrumentsLocked(const Tune& tune) const {
  std::bitset<128> missing = tune.programs & ~instruments_;
  missing.reset(0);  // always loaded
  return missing.none();
}

void FluidMidiEngine::FitInstruments(const std::shared_ptr<const Tune>& tune) {
  fluid_synth_t* old = nullptr;
  {
    AudioMixer::Guard guard(mixer_);
    // Stopped or followed by another tune meanwhile: nothing to do for it.
    if (pending_ != tune) return;
    // No synthesizer could be made: the tune stays silent and is over.
    if (synth_ == nullptr) {
      pending_.reset();
      return;
    }
    if (!HasInstrumentsLocked(*tune)) {
      // The callback leaves the synthesizer alone while it is away; it is
      // silent, as the tune has not started.
      std::swap(old, synth_);
    }
  }
  fluid_synth_t* synth = nullptr;
  bool fitted = false;
  if (old != nullptr) {
    // A synthesizer made afresh holds the tune's instruments. One SoundFont
    // unloaded from the old would be let go only once no silenced voice
    // held it any more, by a timer thread of FluidSynth's own that wakes
    // ten times a second meanwhile; deleting the old frees all at once. It
    // goes first, so that old and new never take memory together.
    Lib().delete_fluid_synth(old);
    synth = NewSynth(settings_);
    if (synth != nullptr) {
      fitted = LoadSubset(synth, *index_, tune->programs) != FLUID_FAILED;
      if (!fitted) {
        // The SoundFont gone from the disk meanwhile, or damaged since: the
        // tune plays on program 0 if that much can be had.
        NoteAudioError("the instruments of a tune could not be loaded: it plays on program 0");
        LoadSubset(synth, *index_, {});
      }
      UseLinearInterpolation(synth);
    }
  }
  bool woken = false;
  {
    AudioMixer::Guard guard(mixer_);
    if (old != nullptr) {
      synth_ = synth;
      instruments_ = fitted ? tune->programs : std::bitset<128>{};
      if (synth_ != nullptr) Lib().fluid_synth_set_gain(synth_, static_cast<float>(gain_));
    }
    if (pending_ == tune) {
      if (synth_ != nullptr) woken = awake_ = StartPlayerLocked(*tune);
      pending_.reset();
    }
  }
  if (woken) mixer_.Wake();
}

fluid_synth_t* FluidMidiEngine::NewSynth(fluid_settings_t* settings) {
  fluid_synth_t* synth = Lib().new_fluid_synth(settings);
  if (synth != nullptr) AddMemorySoundFontLoader(synth, settings);
  return synth;
}

int FluidMidiEngine::LoadSubset(fluid_synth_t* synth, const SoundFontIndex& index, const std::bitset<128>& programs) {
  std::optional<std::vector<std::uint8_t>> bytes = MakeSoundFontSubset(index, programs);
  if (!bytes) return FLUID_FAILED;
  const MemorySoundFont lent(std::move(*bytes));
  return Lib().fluid_synth_sfload(synth, lent.Name().c_str(), 1);
}

bool FluidMidiEngine::StartPlayerLocked(const Tune& tune) {
  player_ = Lib().new_fluid_player(synth_);
  if (player_ == nullptr) return false;
  const bool started = Lib().fluid_player_add_mem(player_, tune.bytes.data(), tune.bytes.size()) == FLUID_OK &&
                       Lib().fluid_player_set_loop(player_, 1) == FLUID_OK &&
                       Lib().fluid_player_play(player_) == FLUID_OK;
  if (!started) {
    Lib().delete_fluid_player(player_);
    player_ = nullptr;
  }
  return started;
}

void FluidMidiEngine::SilenceLocked() {
  pending_.reset();
  if (synth_ == nullptr) return;
  if (player_ != nullptr) {
    Lib().fluid_player_stop(player_);
    Lib().delete_fluid_player(player_);
    player_ = nullptr;
  }
  // The reset ends every voice at once and empties the reverb and chorus,
  // so nothing of the old music follows, without rendering a tail away.
  Lib().fluid_synth_all_sounds_off(synth_, -1);
  Lib().fluid_synth_system_reset(synth_);
  UseLinearInterpolation(synth_);
  Lib().fluid_synth_set_gain(synth_, static_cast<float>(gain_));
  awake_ = false;
}

bool FluidMidiEngine::Sounding() const { return synth_ != nullptr && awake_; }

void FluidMidiEngine::MixInto(float* stereo, int frames) {
  if (synth_ == nullptr || !awake_) return;
  float peak = 0.0f;
  for (int done = 0; done < frames;) {
    const int count = std::min(kScratchFrames, frames - done);
    float* left = scratch_.data();
    Lib().fluid_synth_write_float(synth_, count, left, 0, 2, left, 1, 2);
    float* out = stereo + done * AudioMixer::kChannels;
    for (int i = 0; i < count * AudioMixer::kChannels; ++i) {
      out[i] += scratch_[i];
      peak = std::max(peak, std::abs(scratch_[i]));
    }
    done += count;
  }
  // Once the tune is over and its last echo has faded, rendering stops.
  if (!PlayerRunningLocked() && peak < kQuietPeak && Lib().fluid_synth_get_active_voice_count(synth_) == 0) {
    awake_ = false;
  }
}
