// sfx_voice.h: the one sound-effect voice: decodes a wave image and plays it through the mixer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "audio_mixer.h"
#include "module1.h"

// A clip at the mixer's 44100 Hz in 16 bits, mono or interleaved stereo as
// it was made: a quarter of the room of float stereo for the program's mono
// clips. The mixer widens it.
struct DecodedClip {
  std::vector<std::int16_t> samples;
  int channels = 1;
  std::size_t Frames() const { return samples.size() / static_cast<std::size_t>(channels); }
};

// A wave image of PCM in 8 or 16 bits, mono or stereo, at a rate that
// divides 44100 Hz (the clips are at 11025 and 22050 Hz), decoded and
// brought to 44100 Hz by that whole ratio, each new frame interpolated
// between its neighbours; nothing for any other image. A plain computation
// on the caller's thread: no library, no lock.
std::optional<DecodedClip> DecodeWaveImage(const std::uint8_t* image, std::size_t size);

class SfxVoice : public SfxPlayer, public AudioSource {
public:
  explicit SfxVoice(AudioMixer& mixer);

  // Swaps the decoded clip in under the lock: the next block starts it from
  // its first frame and nothing of the old clip follows. A clip decoded
  // ahead is found among those; another is decoded here, which for the
  // longest clip takes a fraction of a millisecond and waits for nobody.
  void Play(const std::uint8_t* waveImage, std::size_t size) override;
  void MixInto(float* stereo, int frames) override;
  bool Sounding() const override;

  // Decodes images ahead of their first Play (on the worker) and hands them
  // over whole, under the mixer's lock.
  void Prepare(const std::vector<std::vector<std::uint8_t>>& images);
  // Whether Prepare has handed its clips over.
  bool Prepared();

  // Frames of the sounding clip not yet mixed, and its whole length.
  std::size_t FramesLeft();
  std::size_t ClipFrames();

private:
  using Clip = std::shared_ptr<const DecodedClip>;
  // Images with their clips, never changed once handed over.
  using PreparedClips = std::vector<std::pair<std::vector<std::uint8_t>, Clip>>;

  AudioMixer& mixer_;
  // Under the mixer's lock.
  Clip clip_;
  std::size_t position_ = 0;  // in frames
  std::shared_ptr<const PreparedClips> prepared_;
};
