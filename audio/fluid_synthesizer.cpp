// fluid_synthesizer.cpp: FluidSynth under the mixer's lock: the SoundFont's load and a tune's instruments on the worker, the steering, the silent stop, the rendering.
#include "fluid_synthesizer.h"

#include <omp.h>

#include <algorithm>
#include <cmath>

#include "audio_log.h"
#include "file_reading.h"
#include "soundfont_in_memory.h"

namespace {

// Below this peak (-100 dBFS) with no voice left the synthesizer is silent.
constexpr float kQuietPeak = 1e-5f;
constexpr int kScratchFrames = 1024;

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

FluidSynthesizer::FluidSynthesizer(AudioMixer& mixer, AudioWorker& worker, std::vector<std::string> soundFontPlaces)
    : mixer_(mixer),
      worker_(worker),
      places_(std::move(soundFontPlaces)),
      scratch_(kScratchFrames * AudioMixer::kChannels) {
  mixer_.AddSource(this);
}

FluidSynthesizer::~FluidSynthesizer() {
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

void FluidSynthesizer::StartLoading(std::function<void()> whenLoaded) {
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

bool FluidSynthesizer::WaitUntilLoaded() {
  // The load is a job of the worker: once the worker is idle, it is over
  // (or was dropped at the audio's end).
  if (CurrentState() == State::kLoading) worker_.WaitUntilIdle(std::chrono::steady_clock::now() + kLoadWait);
  return !SoundFontPath().empty();
}

bool FluidSynthesizer::WaitUntilSettled() { return worker_.WaitUntilIdle(std::chrono::steady_clock::now() + kLoadWait); }

FluidSynthesizer::State FluidSynthesizer::CurrentState() {
  AudioMixer::Guard guard(mixer_);
  return state_;
}

std::string FluidSynthesizer::SoundFontPath() {
  AudioMixer::Guard guard(mixer_);
  return soundFont_;
}

void FluidSynthesizer::LoadSoundFont() {
  // FluidSynth reads a SoundFont's samples with OpenMP's threads, as many
  // as there are cores, which then stay for the process's life; on a small
  // machine they only compete with the window. This thread loads alone.
  omp_set_num_threads(1);
  fluid_settings_t* settings = fluid_synth_settings::NewSettings();
  settings_ = settings;
  fluid_synth_t* synth = settings != nullptr ? NewSynth() : nullptr;
  std::string found;
  std::vector<std::string> refused;
  for (const std::string& place : places_) {
    if (synth == nullptr || !IsRegularFile(place)) continue;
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

bool FluidSynthesizer::SoundFontExpected() {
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
  return std::any_of(places_.begin(), places_.end(), [](const std::string& place) { return IsRegularFile(place); });
}

bool FluidSynthesizer::PlayerRunningLocked() const {
  return player_ != nullptr && fluid_player_get_status(player_) != FLUID_PLAYER_DONE;
}

void FluidSynthesizer::Restart() {
  AudioMixer::Guard guard(mixer_);
  gain_ = kBaseGain;
  SilenceLocked();
}

void FluidSynthesizer::SetGain(double gain) {
  AudioMixer::Guard guard(mixer_);
  gain_ = gain;
  if (synth_ != nullptr) fluid_synth_set_gain(synth_, static_cast<float>(gain));
}

bool FluidSynthesizer::Play(const TunePtr& tune) {
  bool started = false;
  {
    AudioMixer::Guard guard(mixer_);
    SilenceLocked();
    PlayWhenReadyLocked(tune);
    started = awake_ || pending_ != nullptr;
  }
  // A tune still waiting for its instruments wakes the device too, which
  // then opens meanwhile.
  if (started) mixer_.Wake();
  return started;
}

void FluidSynthesizer::Silence() {
  AudioMixer::Guard guard(mixer_);
  SilenceLocked();
}

bool FluidSynthesizer::StillPlaying(const Tune& tune) {
  // FluidSynth reports a finished file as playing for a while after its
  // end; the tune is over once its last note has been let go.
  AudioMixer::Guard guard(mixer_);
  if (pending_) return true;
  if (!PlayerRunningLocked() || !tune.facts.hasNotes) return false;
  const int tick = fluid_player_get_current_tick(player_);
  return tick >= 0 && static_cast<std::uint32_t>(tick) < tune.facts.lastNoteEndTick;
}

bool FluidSynthesizer::HasInstrumentsLocked(const Tune& tune) const {
  std::bitset<128> missing = tune.programs & ~instruments_;
  missing.reset(0);  // always loaded
  return missing.none();
}

void FluidSynthesizer::PlayWhenReadyLocked(const TunePtr& tune) {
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

void FluidSynthesizer::FitInstruments(const TunePtr& tune) {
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

fluid_synth_t* FluidSynthesizer::NewSynth() {
  fluid_synth_t* synth = new_fluid_synth(settings_);
  if (synth != nullptr) AddMemorySoundFontLoader(synth, settings_);
  return synth;
}

int FluidSynthesizer::LoadSubset(fluid_synth_t* synth, const SoundFontIndex& index, const std::bitset<128>& programs) {
  std::optional<std::vector<std::uint8_t>> bytes = MakeSoundFontSubset(index, programs);
  if (!bytes) return FLUID_FAILED;
  const MemorySoundFont lent(std::move(*bytes));
  return fluid_synth_sfload(synth, lent.Name().c_str(), 1);
}

bool FluidSynthesizer::StartPlayerLocked(const Tune& tune) {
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

void FluidSynthesizer::SilenceLocked() {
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

bool FluidSynthesizer::Sounding() const { return synth_ != nullptr && awake_; }

void FluidSynthesizer::MixInto(float* stereo, int frames) {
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
