// audio_libraries.h: FluidSynth, SDL and ALSA, each opened on its own when the audio is first used rather than with the program.
#pragma once

#include <SDL.h>
#include <alsa/asoundlib.h>
#include <fluidsynth.h>

#include <chrono>

#include "audio_library_names.h"

// Every function of the three libraries that the audio calls, library by
// library. The libraries and the forty-odd more they bring with them cost a
// start-up a sixth of a bare window's time; opened on first use, they load
// in the background after the window is up.
#define WIRANGGA_SDL_FUNCTIONS(X)                                          \
  X(SDL_BuildAudioCVT) X(SDL_CloseAudioDevice) X(SDL_ConvertAudio)         \
  X(SDL_FreeWAV) X(SDL_GetError) X(SDL_InitSubSystem) X(SDL_LoadWAV_RW)    \
  X(SDL_LogSetOutputFunction) X(SDL_OpenAudioDevice)                       \
  X(SDL_PauseAudioDevice) X(SDL_QuitSubSystem) X(SDL_RWFromConstMem)       \
  X(SDL_SetHint)
#define WIRANGGA_FLUID_FUNCTIONS(X)                                        \
  X(delete_fluid_player) X(delete_fluid_settings) X(delete_fluid_synth)    \
  X(delete_fluid_sfloader) X(fluid_sfloader_set_callbacks)                 \
  X(fluid_synth_add_sfloader) X(new_fluid_defsfloader)                    \
  X(fluid_player_add_mem) X(fluid_player_get_current_tick)                 \
  X(fluid_player_get_status) X(fluid_player_play) X(fluid_player_set_loop) \
  X(fluid_player_stop) X(fluid_set_log_function) X(fluid_settings_setint)  \
  X(fluid_settings_setnum) X(fluid_settings_setstr)                        \
  X(fluid_synth_all_sounds_off) X(fluid_synth_get_active_voice_count)      \
  X(fluid_synth_set_gain) X(fluid_synth_set_interp_method)                 \
  X(fluid_synth_sfload) X(fluid_synth_system_reset)                        \
  X(fluid_synth_write_float) X(new_fluid_player) X(new_fluid_settings)     \
  X(new_fluid_synth)
#define WIRANGGA_ALSA_FUNCTIONS(X) X(snd_lib_error_set_handler)

struct AudioLibraries {
#define WIRANGGA_AUDIO_POINTER(name) decltype(&::name) name = nullptr;
  WIRANGGA_SDL_FUNCTIONS(WIRANGGA_AUDIO_POINTER)
  WIRANGGA_FLUID_FUNCTIONS(WIRANGGA_AUDIO_POINTER)
  WIRANGGA_ALSA_FUNCTIONS(WIRANGGA_AUDIO_POINTER)
#undef WIRANGGA_AUDIO_POINTER
  // Each true when that library and every function of it above were found.
  // Without SDL nothing sounds; without FluidSynth the effects still play;
  // ALSA only lends its error handler, and SDL reaches a sound server
  // without it.
  bool sdl = false;
  bool fluid = false;
  bool alsa = false;
};

// Opens the libraries on the first call from any thread (the others wait for
// it) and routes their messages into the audio log. Never null; what could
// not be opened is marked false and its functions stay null.
const AudioLibraries* OpenAudioLibraries();
// The libraries if they are open already, else null: for the window's
// thread, which must not wait for their opening (a tenth of a second and
// more) in the background.
const AudioLibraries* AudioLibrariesIfOpen();

// SDL's hints and its audio set-up are not safe against other SDL calls
// from another thread: opening or closing the device holds this alone,
// decoding clips holds it shared with other decodings. The window's thread
// never waits on it for long (SfxVoice).
class SdlStateLock {
public:
  enum Kind { kShared, kAlone };
  // Waits at most `wait` (without limit: milliseconds::max()); Held says
  // whether it got the lock.
  explicit SdlStateLock(Kind kind, std::chrono::milliseconds wait = std::chrono::milliseconds::max());
  ~SdlStateLock();
  SdlStateLock(const SdlStateLock&) = delete;
  SdlStateLock& operator=(const SdlStateLock&) = delete;
  bool Held() const { return held_; }
  void Release();

private:
  Kind kind_;
  bool held_ = false;
};
