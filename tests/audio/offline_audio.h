// offline_audio.h: the audio output without a device, pulled by hand in blocks as a device would.
#pragma once

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "audio_system.h"
#include "module1.h"

inline constexpr int kDeviceBlock = 512;

inline AudioOptions OfflineAudio(std::vector<std::string> soundFontPlaces = {}) {
  AudioOptions options;
  options.openDevice = false;
  // A test ends only once the audio's threads have: nothing is left running.
  options.endWithin = std::chrono::minutes(2);
  options.soundFontPlaces = std::move(soundFontPlaces);
  options.clipImage = [](int id) { return FindClip("sounds", id); };
  return options;
}

// The next `frames` frames of the mix, interleaved stereo.
inline std::vector<float> Pull(AudioMixer& mixer, int frames) {
  std::vector<float> out(static_cast<std::size_t>(frames) * AudioMixer::kChannels);
  for (int done = 0; done < frames; done += kDeviceBlock) {
    mixer.Mix(out.data() + done * AudioMixer::kChannels, std::min(kDeviceBlock, frames - done));
  }
  return out;
}

// The same, once the synthesizer has the instruments of the tune played last,
// which a device meets a moment after the tune starts.
inline std::vector<float> Pull(AudioSystem& audio, int frames) {
  audio.Synth().WaitUntilSettled();
  return Pull(audio.Mixer(), frames);
}
