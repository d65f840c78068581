// sound_module_host.h: the program's side of the sound module: opens it after the first frame, off the window's thread, and passes the game's calls on to it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "midi_engine.h"
#include "module1.h"
#include "sound_module.h"

// SDL2, FluidSynth and ALSA, and the forty-odd libraries they bring, cost a
// start-up a quarter of a bare window's time: the program does not link
// them. They are linked by the sound module, which this opens once the
// window is up. The game holds this as its effect player and its MIDI
// engine from the start; a clip asked for before the module is in is
// dropped, and a music call made while the module is being opened waits for
// it (the start-up's music runs once the module has loaded its SoundFont,
// so only a player quicker than the opening ever waits).
class SoundModuleHost : public SfxPlayer, public MidiEngine {
public:
  // How long a music call waits for a module being opened.
  static constexpr std::chrono::seconds kOpenWait{5};

  // `file`: the module's path.
  explicit SoundModuleHost(std::string file);
  // Deletes the module if End has ended it.
  ~SoundModuleHost() override;
  SoundModuleHost(const SoundModuleHost&) = delete;
  SoundModuleHost& operator=(const SoundModuleHost&) = delete;

  // Opens the module on a thread of its own, makes it with the options and
  // starts it; soundFontReady runs as SoundModule::Start says, or, without
  // a module, on that thread once the opening has failed. Call once.
  void Open(AudioOptions options, std::function<void()> soundFontReady);
  // Waits, at most `limit`, for the opening to have ended; the module, or
  // null without one.
  SoundModule* WaitUntilOpen(std::chrono::milliseconds limit);
  // Ends the module's threads until the deadline. False when the opening or
  // a thread of the module is still busy then: everything they use is left
  // to them, and the process should end with _exit, without the libraries'
  // clean-up under their feet.
  bool End(std::chrono::steady_clock::time_point deadline);

  void Play(const std::uint8_t* waveImage, std::size_t size) override;

  MidiLoader CreateLoader() override;
  MidiPerformance CreatePerformance() override;
  bool InitPerformance(MidiPerformance performance) override;
  bool SetPort(MidiPerformance performance, int port, int channelGroups) override;
  bool SetMasterAutoDownload(MidiPerformance performance, bool on) override;
  bool SetMasterVolume(MidiPerformance performance, std::int32_t volume) override;
  bool IsPlaying(MidiPerformance performance, MidiSegment segment, MidiSegmentState state) override;
  bool Stop(MidiPerformance performance, MidiSegment segment, MidiSegmentState state, std::int32_t time,
            std::int32_t flags) override;
  MidiSegment LoadSegment(MidiLoader loader, const std::string& path) override;
  bool SetSearchDirectory(MidiLoader loader, const std::string& folder) override;
  bool SetStandardMidiFile(MidiSegment segment) override;
  bool SetStartPoint(MidiSegment segment, std::int32_t start) override;
  MidiSegmentState PlaySegment(MidiPerformance performance, MidiSegment segment, std::int32_t flags,
                               std::int32_t startTime) override;
  void ReleaseLoader(MidiLoader loader) override;
  void ReleasePerformance(MidiPerformance performance) override;
  void ReleaseSegment(MidiSegment segment) override;
  void ReleaseSegmentState(MidiSegmentState state) override;

private:
  enum class Opening { kNotAsked, kUnderWay, kOpen, kFailed };

  void OpenModule(AudioOptions options, std::function<void()> soundFontReady);
  // The module's engine: waits for an opening under way, null without one.
  MidiEngine* Engine();

  const std::string file_;
  std::mutex mutex_;
  std::condition_variable opened_;
  Opening opening_ = Opening::kNotAsked;
  SoundModule* module_ = nullptr;  // set once, under the mutex, by the opening
  bool ended_ = false;             // End ended the module: it may go
  std::thread opener_;
};
