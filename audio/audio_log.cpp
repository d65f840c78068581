// audio_log.cpp: the category, the once-only warnings, and the handlers that turn the sound libraries' messages into debug lines.
#include "audio_log.h"

#include <SDL.h>
#include <alsa/asoundlib.h>
#include <fluidsynth.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <set>

namespace {

void OnFluidLog(int level, const char* message, void*) {
  if (message == nullptr) return;
  qCDebug(audioLog, "FluidSynth (level %d): %s", level, message);
}

void OnAlsaError(const char* file, int line, const char* function, int, const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  qCDebug(audioLog, "ALSA (%s:%d %s): %s", file, line, function, text);
}

void OnSdlLog(void*, int, SDL_LogPriority priority, const char* message) {
  if (message == nullptr) return;
  qCDebug(audioLog, "SDL (priority %d): %s", static_cast<int>(priority), message);
}

}  // namespace

void RouteSoundLibraryMessages() {
  static std::once_flag routed;
  std::call_once(routed, [] {
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) {
      fluid_set_log_function(level, OnFluidLog, nullptr);
    }
    snd_lib_error_set_handler(OnAlsaError);
    SDL_LogSetOutputFunction(OnSdlLog, nullptr);
  });
}

bool WarnOnce(const std::string& key, const std::string& message) {
  // Never destroyed: audio left running at a process's end may still warn.
  static auto* const mutex = new std::mutex;
  static auto* const said = new std::set<std::string>;
  {
    std::lock_guard<std::mutex> lock(*mutex);
    if (!said->insert(key).second) return false;
  }
  qCWarning(audioLog, "%s", message.c_str());
  return true;
}
