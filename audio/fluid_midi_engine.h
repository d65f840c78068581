// fluid_midi_engine.h: the MIDI engine's calls on FluidSynth: the handles of loaders, performances, tunes and playbacks, on the window's thread alone.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "fluid_synthesizer.h"
#include "midi_engine.h"

// A performance is the one synthesizer started afresh, not a second
// synthesizer; only the performance initialised last plays, and a playback
// belongs to the performance that started it. A performance comes up before
// the SoundFont is in when a SoundFont file is there to be loaded; a tune
// played meanwhile counts as playing from PlaySegment on, as a tune does
// that no device has pulled yet.
//
// Every call is made on the window's thread, which alone touches the
// handles: no lock here. What the threads share is the synthesizer's, under
// its lock; no call waits for the disk or for the worker.
class FluidMidiEngine : public MidiEngine {
public:
  explicit FluidMidiEngine(FluidSynthesizer& synth) : synth_(synth) {}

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

private:
  using TunePtr = FluidSynthesizer::TunePtr;
  struct Playback {
    MidiPerformance performance;
    MidiSegment segment;
    TunePtr tune;
  };

  FluidSynthesizer& synth_;
  std::uint32_t lastId_ = 0;
  std::set<std::uint32_t> loaders_;
  std::set<std::uint32_t> performances_;
  std::map<std::uint32_t, TunePtr> segments_;
  std::map<std::uint32_t, Playback> playbacks_;
  MidiPerformance current_;           // the performance initialised last
  MidiSegmentState currentPlayback_;  // the one the synthesizer plays
};
