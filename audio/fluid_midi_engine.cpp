// fluid_midi_engine.cpp: FluidSynth behind the engine calls: the SoundFont's load and a tune's instruments on the worker, playbacks, the silent stop.
//
// Who does what:
// - The window's thread makes the engine calls. It alone touches the
//   handles (loaders_ .. currentPlayback_), and it never waits for the disk
//   or for the worker: what needs either is posted as a job.
// - The worker (AudioWorker) runs LoadSoundFont and FitInstruments. It alone
//   touches settings_ and index_, and it makes and deletes synthesizers.
// - The device's callback renders through MixInto.
// One lock, the mixer's (AudioMixer::Guard, held by the callback while it
// mixes), guards everything the three share: state_, soundFont_, synth_,
// instruments_, player_, awake_, gain_, pending_ and scratch_. It is held
// only for moments: no disk and no synthesizer is made under it.
#include "fluid_midi_engine.h"

#include <algorithm>
#include <cmath>

#include "audio_log.h"
#include "file_reading.h"
#include "midi_file_normaliser.h"
#include "soundfont_in_memory.h"

namespace {

// Below this peak (-100 dBFS) with no voice left the synthesizer is silent.
constexpr float kQuietPeak = 1e-5f;
constexpr int kScratchFrames = 1024;
constexpr int kVoices = 64;

// Linear interpolation, as the wavetable synthesizers of the tunes' era had:
// it renders the densest tune half again as fast as FluidSynth's default.
// A system reset puts the default back, so it is set after each one.
void UseLinearInterpolation(fluid_synth_t* synth) { fluid_synth_set_interp_method(synth, -1, FLUID_INTERP_LINEAR); }

std::string Joined(const std::vector<std::string>& places) {
  std::string all;
  for (const std::string& place : places) all += (all.empty() ? "" : ", ") + place;
  return all;
}

}  // namespace

FluidMidiEngine::FluidMidiEngine(AudioMixer& mixer, AudioWorker& worker, std::vector<std::string> soundFontPlaces)
    : mixer_(mixer),
      worker_(worker),
      places_(std::move(soundFontPlaces)),
      scratch_(kScratchFrames * AudioMixer::kChannels) {
  mixer_.AddSource(this);
}

FluidMidiEngine::~FluidMidiEngine() {
  fluid_synth_t* synth = nullptr;
  {
    AudioMixer::Guard guard(mixer_);
    if (player_ != nullptr) delete_fluid_player(player_);
    player_ = nullptr;
    std::swap(synth, synth_);
  }
  if (synth != nullptr) delete_fluid_synth(synth);
  if (settings_ != nullptr) delete_fluid_settings(settings_);
}

void FluidMidiEngine::StartLoading(std::function<void()> whenLoaded) {
  bool loading = false;
  {
    AudioMixer::Guard guard(mixer_);
    if (state_ == State::kNotLoaded) {
      state_ = State::kLoading;
      worker_.Post([this] { LoadSoundFont(); });
    }
    loading = state_ == State::kLoading;
  }
  if (!whenLoaded) return;
  // The worker takes its jobs in order: this one follows the load.
  if (loading) {
    worker_.Post(std::move(whenLoaded));
  } else {
    whenLoaded();
  }
}

bool FluidMidiEngine::WaitUntilLoaded() {
  // The load is a job of the worker: once the worker is idle, it is over
  // (or was dropped at the audio's end).
  if (CurrentState() == State::kLoading) worker_.WaitUntilIdle(std::chrono::steady_clock::now() + kLoadWait);
  return !SoundFontPath().empty();
}

bool FluidMidiEngine::WaitUntilSettled() { return worker_.WaitUntilIdle(std::chrono::steady_clock::now() + kLoadWait); }

FluidMidiEngine::State FluidMidiEngine::CurrentState() {
  AudioMixer::Guard guard(mixer_);
  return state_;
}

std::string FluidMidiEngine::SoundFontPath() {
  AudioMixer::Guard guard(mixer_);
  return soundFont_;
}

void FluidMidiEngine::LoadSoundFont() {
  fluid_settings_t* settings = new_fluid_settings();
  if (settings != nullptr) {
    fluid_settings_setnum(settings, "synth.sample-rate", AudioMixer::kRate);
    fluid_settings_setnum(settings, "synth.gain", kBaseGain);
    fluid_settings_setint(settings, "synth.lock-memory", 0);
    fluid_settings_setint(settings, "synth.cpu-cores", 1);
    // Gongs ring long and their tails pile up; past 64 voices the quietest
    // released ones give way (35 dB below the music), which keeps the
    // synthesizer at a small share of one core.
    fluid_settings_setint(settings, "synth.polyphony", kVoices);
    // Every sample of the instruments loaded is read in with them, here:
    // read when a channel first takes an instrument up, it would be read
    // inside the device's callback, or on the window's thread at a reset.
    fluid_settings_setint(settings, "synth.dynamic-sample-loading", 0);
    // The player's clock is the rendered audio: no sound, no progress.
    fluid_settings_setstr(settings, "player.timing-source", "sample");
  }
  settings_ = settings;
  fluid_synth_t* synth = settings != nullptr ? NewSynth() : nullptr;
  std::string found;
  std::vector<std::string> refused;
  for (const std::string& place : places_) {
    if (synth == nullptr || !IsOrdinaryFile(place)) continue;
    // Program 0 alone at first, the instrument every channel starts on; a
    // SoundFont this cannot cut is loaded whole.
    std::optional<SoundFontIndex> index = ReadSoundFontIndex(place);
    int id = FLUID_FAILED;
    if (index) id = LoadSubset(synth, *index, {});
    if (id == FLUID_FAILED) {
      index.reset();
      id = fluid_synth_sfload(synth, place.c_str(), 1);
    }
    if (id == FLUID_FAILED) {
      refused.push_back(place);
      continue;
    }
    found = place;
    index_ = std::move(index);
    UseLinearInterpolation(synth);
    break;
  }
  if (synth != nullptr && found.empty()) {
    delete_fluid_synth(synth);
    synth = nullptr;
  }
  if (synth == nullptr) {
    if (!refused.empty()) {
      WarnOnce("soundfont", "the SoundFont " + Joined(refused) +
                                " could not be loaded, so the music stays silent; reinstalling the package "
                                "that holds it (Debian's timgm6mb-soundfont) mends it.");
    } else if (settings != nullptr) {
      WarnOnce("soundfont", "no General MIDI SoundFont found (looked for " + Joined(places_) +
                                "), so the music stays silent; installing Debian's package timgm6mb-soundfont "
                                "mends it.");
    }
  }
  bool woken = false;
  {
    AudioMixer::Guard guard(mixer_);
    synth_ = synth;
    soundFont_ = found;
    if (synth_ == nullptr) {
      state_ = State::kNoMusic;
      pending_.reset();
    } else {
      state_ = State::kReady;
      if (!index_) instruments_.set();
      fluid_synth_set_gain(synth_, static_cast<float>(gain_));
      // A tune played while the SoundFont was loading starts now, or once
      // its instruments are in.
      if (TunePtr tune = std::move(pending_)) {
        PlayWhenReadyLocked(tune);
        woken = awake_;
      }
    }
  }
  if (woken) mixer_.Wake();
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
  switch (CurrentState()) {
    case State::kReady:
    case State::kFitting:
      return true;
    case State::kNoMusic:
      return false;
    case State::kNotLoaded:
    case State::kLoading:
      break;
  }
  // Still loading: the load takes the first of these that is a file, and
  // fails only on a damaged one.
  return std::any_of(places_.begin(), places_.end(), [](const std::string& place) { return IsOrdinaryFile(place); });
}

bool FluidMidiEngine::InitPerformance(MidiPerformance performance) {
  if (!performances_.count(performance.id)) return false;
  // The first init after start-up may come before the SoundFont has
  // finished loading, or even started; it does not wait for it.
  StartLoading();
  if (!SoundFontExpected()) return false;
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
  if (synth_ != nullptr) fluid_synth_set_gain(synth_, static_cast<float>(gain));
  return true;
}

bool FluidMidiEngine::PlayerRunningLocked() const {
  return player_ != nullptr && fluid_player_get_status(player_) != FLUID_PLAYER_DONE;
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
  const int tick = fluid_player_get_current_tick(player_);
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
  std::string why;
  std::optional<std::vector<std::uint8_t>> bytes = ReadTuneFile(path, &why);
  // FluidSynth gets the checked tune rewritten in a form it reads exactly as
  // the check did; what the check refuses fails here and keeps the old tune.
  std::optional<SynthTune> tune;
  if (bytes) {
    tune = NormaliseStandardMidiFile(bytes->data(), bytes->size(), &why);
  }
  if (!tune) {
    WarnOnce("tune " + path, "the tune " + path + " is not played: " + why + ".");
    return {};
  }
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
  {
    AudioMixer::Guard guard(mixer_);
    SilenceLocked();
    PlayWhenReadyLocked(tune->second);
    started = awake_ || pending_ != nullptr;
  }
  if (!started) return {};
  // A tune still waiting for its instruments wakes the device too, which
  // then opens meanwhile.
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

void FluidMidiEngine::PlayWhenReadyLocked(const TunePtr& tune) {
  switch (state_) {
    case State::kNoMusic:
      return;
    case State::kNotLoaded:
    case State::kLoading:
      // Starts once the SoundFont is in (LoadSoundFont).
      pending_ = tune;
      return;
    case State::kFitting:
    case State::kReady:
      break;
  }
  if (state_ == State::kReady && HasInstrumentsLocked(*tune)) {
    awake_ = StartPlayerLocked(*tune);
    return;
  }
  // Starts once its instruments are in (FitInstruments). A fitting already
  // under way for another tune finishes first and finds this one pending.
  pending_ = tune;
  state_ = State::kFitting;
  worker_.Post([this, tune] { FitInstruments(tune); });
}

void FluidMidiEngine::FitInstruments(const TunePtr& tune) {
  fluid_synth_t* old = nullptr;
  {
    AudioMixer::Guard guard(mixer_);
    // Stopped or followed by another tune meanwhile: nothing to do for it.
    if (pending_ != tune) {
      if (!pending_) state_ = State::kReady;
      return;
    }
    // No synthesizer could be made last time: the tune stays silent and is over.
    if (synth_ == nullptr) {
      pending_.reset();
      state_ = State::kReady;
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
    delete_fluid_synth(old);
    synth = NewSynth();
    if (synth != nullptr) {
      fitted = LoadSubset(synth, *index_, tune->programs) != FLUID_FAILED;
      if (!fitted) {
        // The SoundFont gone from the disk meanwhile, or damaged since: the
        // tune plays on program 0 if that much can be had.
        WarnOnce("fit", "the instruments of a tune could not be read from the SoundFont " + index_->path +
                            ", so it plays on a piano; reinstalling the package that holds the SoundFont "
                            "(Debian's timgm6mb-soundfont) mends it.");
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
      if (synth_ != nullptr) fluid_synth_set_gain(synth_, static_cast<float>(gain_));
    }
    if (pending_ == tune) {
      if (synth_ != nullptr) woken = awake_ = StartPlayerLocked(*tune);
      pending_.reset();
    }
    // Another tune played meanwhile has a fitting of its own queued.
    if (!pending_) state_ = State::kReady;
  }
  if (woken) mixer_.Wake();
}

fluid_synth_t* FluidMidiEngine::NewSynth() {
  fluid_synth_t* synth = new_fluid_synth(settings_);
  if (synth != nullptr) AddMemorySoundFontLoader(synth, settings_);
  return synth;
}

int FluidMidiEngine::LoadSubset(fluid_synth_t* synth, const SoundFontIndex& index, const std::bitset<128>& programs) {
  std::optional<std::vector<std::uint8_t>> bytes = MakeSoundFontSubset(index, programs);
  if (!bytes) return FLUID_FAILED;
  const MemorySoundFont lent(std::move(*bytes));
  return fluid_synth_sfload(synth, lent.Name().c_str(), 1);
}

bool FluidMidiEngine::StartPlayerLocked(const Tune& tune) {
  player_ = new_fluid_player(synth_);
  if (player_ == nullptr) return false;
  const bool started = fluid_player_add_mem(player_, tune.bytes.data(), tune.bytes.size()) == FLUID_OK &&
                       fluid_player_set_loop(player_, 1) == FLUID_OK &&
                       fluid_player_play(player_) == FLUID_OK;
  if (!started) {
    delete_fluid_player(player_);
    player_ = nullptr;
  }
  return started;
}

void FluidMidiEngine::SilenceLocked() {
  pending_.reset();
  if (synth_ == nullptr) return;
  if (player_ != nullptr) {
    fluid_player_stop(player_);
    delete_fluid_player(player_);
    player_ = nullptr;
  }
  // The reset ends every voice at once and empties the reverb and chorus,
  // so nothing of the old music follows, without rendering a tail away.
  fluid_synth_all_sounds_off(synth_, -1);
  fluid_synth_system_reset(synth_);
  UseLinearInterpolation(synth_);
  fluid_synth_set_gain(synth_, static_cast<float>(gain_));
  awake_ = false;
}

bool FluidMidiEngine::Sounding() const { return synth_ != nullptr && awake_; }

void FluidMidiEngine::MixInto(float* stereo, int frames) {
  if (synth_ == nullptr || !awake_) return;
  float peak = 0.0f;
  for (int done = 0; done < frames;) {
    const int count = std::min(kScratchFrames, frames - done);
    float* left = scratch_.data();
    fluid_synth_write_float(synth_, count, left, 0, 2, left, 1, 2);
    float* out = stereo + done * AudioMixer::kChannels;
    for (int i = 0; i < count * AudioMixer::kChannels; ++i) {
      out[i] += scratch_[i];
      peak = std::max(peak, std::abs(scratch_[i]));
    }
    done += count;
  }
  // Once the tune is over and its last echo has faded, rendering stops.
  if (!PlayerRunningLocked() && peak < kQuietPeak && fluid_synth_get_active_voice_count(synth_) == 0) {
    awake_ = false;
  }
}
