// fluid_midi_engine.cpp: the engine's calls: handles made, checked and let go, tunes read and checked, the synthesizer steered.
#include "fluid_midi_engine.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "audio_log.h"
#include "midi_file_normaliser.h"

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

bool FluidMidiEngine::InitPerformance(MidiPerformance performance) {
  if (!performances_.count(performance.id)) return false;
  // The first init after start-up may come before the SoundFont has
  // finished loading, or even started; it does not wait for it.
  synth_.StartLoading();
  if (!synth_.SoundFontExpected()) return false;
  synth_.Restart();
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
  synth_.SetGain(std::clamp(FluidSynthesizer::kBaseGain * std::pow(10.0, volume / 2000.0), 0.0, 10.0));
  return true;
}

bool FluidMidiEngine::IsPlaying(MidiPerformance performance, MidiSegment segment, MidiSegmentState state) {
  if (!state || state != currentPlayback_ || !performance || performance != current_) return false;
  const Playback& playback = playbacks_.at(state.id);
  if (playback.performance != performance || playback.segment != segment) return false;
  return synth_.StillPlaying(*playback.tune);
}

bool FluidMidiEngine::Stop(MidiPerformance performance, MidiSegment, MidiSegmentState state,
                           std::int32_t, std::int32_t) {
  if (!performances_.count(performance.id)) return false;
  auto it = playbacks_.find(state.id);
  if (it == playbacks_.end() || it->second.performance != performance) return false;
  // Only the latest playback can still sound; an older one is over already.
  if (state == currentPlayback_ && performance == current_) synth_.Silence();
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
  segments_[segment.id] = std::make_shared<const FluidSynthesizer::Tune>(
      FluidSynthesizer::Tune{std::move(tune->bytes), tune->facts, tune->programs});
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
  if (!synth_.Play(tune->second)) return {};
  MidiSegmentState state{++lastId_};
  playbacks_[state.id] = Playback{performance, segment, tune->second};
  currentPlayback_ = state;
  return state;
}

void FluidMidiEngine::ReleaseLoader(MidiLoader loader) { loaders_.erase(loader.id); }

void FluidMidiEngine::ReleasePerformance(MidiPerformance performance) {
  if (!performances_.erase(performance.id) || performance != current_) return;
  synth_.Silence();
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
