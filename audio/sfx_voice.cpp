// sfx_voice.cpp: decoding a wave image to 44100 Hz, the clips decoded ahead, and mixing the clip.
#include "sfx_voice.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

constexpr std::uint16_t kPcm = 1;  // the format tag of plain samples

std::uint16_t Little16(const std::uint8_t* at) { return static_cast<std::uint16_t>(at[0] | at[1] << 8); }
std::uint32_t Little32(const std::uint8_t* at) { return Little16(at) | std::uint32_t{Little16(at + 2)} << 16; }

struct WaveFormat {
  std::uint16_t tag = 0;
  std::uint16_t channels = 0;
  std::uint32_t rate = 0;
  std::uint16_t bits = 0;
};

}  // namespace

std::optional<DecodedClip> DecodeWaveImage(const std::uint8_t* image, std::size_t size) {
  constexpr std::size_t kHeader = 12;  // "RIFF", its size, "WAVE"
  if (image == nullptr || size < kHeader || std::memcmp(image, "RIFF", 4) != 0 ||
      std::memcmp(image + 8, "WAVE", 4) != 0) {
    return std::nullopt;
  }
  // The chunks: "fmt " before "data", others passed over; a chunk cut
  // short by the end of the image ends the search.
  std::optional<WaveFormat> format;
  const std::uint8_t* data = nullptr;
  std::size_t dataBytes = 0;
  for (std::size_t at = kHeader; at + 8 <= size && data == nullptr;) {
    const std::string_view id(reinterpret_cast<const char*>(image + at), 4);
    const std::size_t length = Little32(image + at + 4);
    const std::uint8_t* body = image + at + 8;
    const std::size_t room = size - at - 8;
    if (id == "fmt " && length >= 16 && length <= room) {
      format = WaveFormat{Little16(body), Little16(body + 2), Little32(body + 4), Little16(body + 14)};
    } else if (id == "data" && format) {
      // A data chunk longer than the image keeps what the image holds.
      data = body;
      dataBytes = std::min(length, room);
    }
    if (length > room) break;
    at += 8 + length + (length & 1);  // chunks are padded to even lengths
  }
  if (!format || data == nullptr || format->tag != kPcm || format->channels < 1 || format->channels > 2 ||
      (format->bits != 8 && format->bits != 16) || format->rate == 0 || format->rate > AudioMixer::kRate ||
      AudioMixer::kRate % format->rate != 0) {
    return std::nullopt;
  }
  const int channels = format->channels;
  const int ratio = static_cast<int>(AudioMixer::kRate / format->rate);
  const std::size_t sampleBytes = format->bits / 8;
  const std::size_t count = dataBytes / (sampleBytes * channels) * channels;
  // The samples at the image's rate, then one frame of silence: past its end
  // the clip fades to nothing over the last new frames.
  std::vector<std::int16_t> source(count + channels, 0);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* at = data + i * sampleBytes;
    source[i] = sampleBytes == 1 ? static_cast<std::int16_t>((at[0] - 128) * 256)
                                 : static_cast<std::int16_t>(Little16(at));
  }

  DecodedClip clip;
  clip.channels = channels;
  clip.samples.resize(count * ratio);
  std::int16_t* out = clip.samples.data();
  for (std::size_t i = 0; i < count; i += channels) {
    for (int step = 0; step < ratio; ++step) {
      for (int channel = 0; channel < channels; ++channel) {
        const int from = source[i + channel];
        const int to = source[i + channels + channel];
        // Between two samples, in whole steps: exact at step 0.
        *out++ = static_cast<std::int16_t>(from + (to - from) * step / ratio);
      }
    }
  }
  return clip;
}

SfxVoice::SfxVoice(AudioMixer& mixer) : mixer_(mixer) { mixer_.AddSource(this); }

void SfxVoice::Prepare(const std::vector<std::vector<std::uint8_t>>& images) {
  auto prepared = std::make_shared<PreparedClips>();
  for (const std::vector<std::uint8_t>& image : images) {
    std::optional<DecodedClip> decoded = DecodeWaveImage(image.data(), image.size());
    if (!decoded || decoded->Frames() == 0) continue;
    prepared->emplace_back(image, std::make_shared<const DecodedClip>(std::move(*decoded)));
  }
  AudioMixer::Guard guard(mixer_);
  prepared_ = std::move(prepared);
}

bool SfxVoice::Prepared() {
  AudioMixer::Guard guard(mixer_);
  return prepared_ != nullptr;
}

void SfxVoice::Play(const std::uint8_t* waveImage, std::size_t size) {
  if (waveImage == nullptr || size == 0) return;
  std::shared_ptr<const PreparedClips> prepared;
  {
    AudioMixer::Guard guard(mixer_);
    prepared = prepared_;
  }
  Clip clip;
  if (prepared) {
    for (const auto& [image, decoded] : *prepared) {
      if (image.size() == size && std::equal(image.begin(), image.end(), waveImage)) clip = decoded;
    }
  }
  if (!clip) {
    std::optional<DecodedClip> decoded = DecodeWaveImage(waveImage, size);
    if (decoded && decoded->Frames() > 0) clip = std::make_shared<const DecodedClip>(std::move(*decoded));
  }
  // A clip that cannot be played is never started, so it cuts nothing off.
  if (!clip) return;
  {
    AudioMixer::Guard guard(mixer_);
    clip_.swap(clip);
    position_ = 0;
  }
  // The old clip, if this was its last share, goes here, outside the lock.
  clip.reset();
  mixer_.Wake();
}

bool SfxVoice::Sounding() const { return clip_ && position_ < clip_->Frames(); }

void SfxVoice::MixInto(float* stereo, int frames) {
  if (!clip_) return;
  const std::size_t count = std::min(static_cast<std::size_t>(frames), clip_->Frames() - position_);
  constexpr float kScale = 1.0f / 32768.0f;
  if (clip_->channels == 1) {
    const std::int16_t* from = clip_->samples.data() + position_;
    for (std::size_t i = 0; i < count; ++i) {
      const float sample = from[i] * kScale;
      stereo[2 * i] += sample;
      stereo[2 * i + 1] += sample;
    }
  } else {
    const std::int16_t* from = clip_->samples.data() + position_ * AudioMixer::kChannels;
    for (std::size_t i = 0; i < count * AudioMixer::kChannels; ++i) stereo[i] += from[i] * kScale;
  }
  position_ += count;
}

std::size_t SfxVoice::FramesLeft() {
  AudioMixer::Guard guard(mixer_);
  return clip_ ? clip_->Frames() - position_ : 0;
}

std::size_t SfxVoice::ClipFrames() {
  AudioMixer::Guard guard(mixer_);
  return clip_ ? clip_->Frames() : 0;
}
