// fluid_synth_settings.h: the FluidSynth settings the game's synthesizer runs with, for the game and its fuzz targets alike.
#pragma once

#include <fluidsynth.h>

namespace fluid_synth_settings {

inline constexpr int kRate = 44100;
// The master volume 0 (0.00 dB) is this synthesizer gain.
inline constexpr double kBaseGain = 0.2;
// Gongs ring long and their tails pile up; past 64 voices the quietest
// released ones give way (35 dB below the music), which keeps the
// synthesizer at a small share of one core.
inline constexpr int kVoices = 64;

// New settings as the game's synthesizer has them, or null.
inline fluid_settings_t* NewSettings() {
  fluid_settings_t* settings = new_fluid_settings();
  if (settings == nullptr) return nullptr;
  fluid_settings_setnum(settings, "synth.sample-rate", kRate);
  fluid_settings_setnum(settings, "synth.gain", kBaseGain);
  fluid_settings_setint(settings, "synth.lock-memory", 0);
  // Rendering stays on the thread that asks for it (the device's callback):
  // no helper threads of FluidSynth's own.
  fluid_settings_setint(settings, "synth.cpu-cores", 1);
  fluid_settings_setint(settings, "synth.polyphony", kVoices);
  // Every sample of the instruments loaded is read in with them: read when
  // a channel first takes an instrument up, it would be read inside the
  // device's callback, or on the window's thread at a reset.
  fluid_settings_setint(settings, "synth.dynamic-sample-loading", 0);
  // The player's clock is the rendered audio: no sound, no progress.
  fluid_settings_setstr(settings, "player.timing-source", "sample");
  return settings;
}

}  // namespace fluid_synth_settings
