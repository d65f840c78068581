// sound_module_host.h: the program's side of the sound module: opens it after the first frame, off the window's thread, and hands out its players once it is in.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "midi_engine.h"
#include "module1.h"
#include "sound_module.h"

// SDL2, FluidSynth and ALSA, and the forty-odd libraries they bring, cost a
// start-up a quarter of a bare window's time: the program does not link
// them. They are linked by the sound module, which this opens once the
// window is up. Until it is in, Sfx and Midi answer null at once: Module1
// drops its clips and modDXMusic's MusicInit finds no engine; once it is in,
// they hand out the module's own player and engine, which the game then
// calls directly.
class SoundModuleHost {
public:
  // `file`: the module's path.
  explicit SoundModuleHost(std::string file);
  // Waits for an opening still under way (End, with its limit, goes first
  // in the program); deletes the module if End has ended it.
  ~SoundModuleHost();
  SoundModuleHost(const SoundModuleHost&) = delete;
  SoundModuleHost& operator=(const SoundModuleHost&) = delete;

  // Opens the module on a thread of its own ("audio-open"), makes it with
  // the options, hands it out, and starts it; soundFontReady runs as
  // SoundModule::Start says, or, without a module, on that thread once the
  // opening has failed. Call once.
  void Open(AudioOptions options, std::function<void()> soundFontReady);
  // The module's effect player and MIDI engine, null until it is in (and
  // for good without one). Never waits for the opening.
  SfxPlayer* Sfx();
  MidiEngine* Midi();
  // Waits, at most `limit`, for the opening to have ended; the module, or
  // null without one (tests).
  SoundModule* WaitUntilOpen(std::chrono::milliseconds limit);
  // Ends the module's threads until the deadline. False when the opening or
  // a thread of the module is still busy then: what they use is left to
  // them (the opening's own state included, which it co-owns), and the
  // process should end with _exit, without the libraries' clean-up under
  // their feet.
  bool End(std::chrono::steady_clock::time_point deadline);

private:
  // What the opening thread writes: shared with it, so that a thread left
  // running at the end never writes into a host that has gone.
  struct Opening;
  // The opening thread's whole work; it co-owns `opening`.
  static void OpenModule(const std::shared_ptr<Opening>& opening, const AudioOptions& options,
                         std::function<void()> soundFontReady);

  std::shared_ptr<Opening> opening_;
  bool ended_ = false;  // End ended the module: it may go
  std::thread opener_;
};
