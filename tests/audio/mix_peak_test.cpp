// mix_peak_test.cpp: the mix's true peak stays under -1 dBTP, for made-up worst cases and for every clip over the loudest stretch of each tune, and its loudness stays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "audio_system.h"
#include "module1.h"
#include "loudness_meter.h"
#include "mod_dx_music.h"
#include "offline_audio.h"
#include "sfx_voice.h"

namespace {

using Signal = std::vector<float>;  // interleaved stereo at 44100 Hz

constexpr int kRate = AudioMixer::kRate;
// What a mix must keep, in every phase: -1 dBTP.
const double kMostTruePeak = std::pow(10.0, -1.0 / 20);

std::size_t Frames(double seconds) { return static_cast<std::size_t>(std::lround(seconds * kRate)); }

// Plays a prepared signal once through the mixer.
class SignalSource : public AudioSource {
public:
  explicit SignalSource(Signal signal) : signal_(std::move(signal)) {}
  void MixInto(float* stereo, int frames) override {
    for (int i = 0; i < 2 * frames && at_ < signal_.size(); ++i) stereo[i] += signal_[at_++];
  }
  bool Sounding() const override { return at_ < signal_.size(); }

private:
  Signal signal_;
  std::size_t at_ = 0;
};

// The signals, each through a mixer of its own, in device-sized blocks, and
// a tenth of a second after them: the wave's swing after a signal's last
// sample belongs to its peak too.
Signal MixOf(const std::vector<Signal>& signals) {
  AudioMixer mixer;
  std::vector<std::unique_ptr<SignalSource>> sources;
  std::size_t longest = 0;
  for (const Signal& signal : signals) {
    sources.push_back(std::make_unique<SignalSource>(signal));
    mixer.AddSource(sources.back().get());
    longest = std::max(longest, signal.size() / 2);
  }
  return Pull(mixer, static_cast<int>(longest + Frames(0.1)));
}

Signal Made(double seconds, const std::function<float(std::size_t frame)>& wave) {
  Signal out(2 * Frames(seconds));
  for (std::size_t i = 0; i < out.size() / 2; ++i) out[2 * i] = out[2 * i + 1] = wave(i);
  return out;
}

Signal Tone(double seconds, double hertz, double amplitude, double phase = 0) {
  return Made(seconds, [=](std::size_t i) {
    return static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * hertz * i / kRate + phase));
  });
}

Signal Sum(const Signal& a, const Signal& b, std::size_t bAt = 0) {
  Signal out = a;
  out.resize(std::max(a.size(), 2 * bAt + b.size()), 0.0f);
  for (std::size_t i = 0; i < b.size(); ++i) out[2 * bAt + i] += b[i];
  return out;
}

// The meter itself, on the reference signals of EBU Tech 3341 (there at
// 48 kHz, the same loudness at ours): without it right, nothing below means
// anything.
TEST(LoudnessMeter, ReadsTheReferenceSignals) {
  auto sine = [](double seconds, double dbfs) { return Tone(seconds, 1000, std::pow(10.0, dbfs / 20)); };
  auto joined = [](std::initializer_list<Signal> parts) {
    Signal out;
    for (const Signal& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
  };
  const struct {
    const char* what;
    Signal signal;
    double lufs;
  } rows[] = {
      {"1 kHz at -23 dBFS", sine(20, -23), -23.0},
      {"1 kHz at -33 dBFS", sine(20, -33), -33.0},
      {"relative gate", joined({sine(10, -36), sine(60, -23), sine(10, -36)}), -23.0},
      {"both gates", joined({sine(10, -72), sine(10, -36), sine(60, -23), sine(10, -36), sine(10, -72)}), -23.0},
  };
  for (const auto& row : rows) {
    EXPECT_NEAR(loudness::IntegratedLufs(row.signal, kRate), row.lufs, 0.1) << row.what;
  }
  // A tone at a quarter of the rate, sampled 45 degrees off its crests:
  // every sample is 3 dB under the wave's true peak of -6 dB.
  const Signal between = Tone(1, kRate / 4.0, 0.5, std::numbers::pi / 4);
  EXPECT_NEAR(loudness::Decibels(loudness::SamplePeak(between)), -9.03, 0.01);
  EXPECT_NEAR(loudness::Decibels(loudness::TruePeak(between)), -6.02, 0.1);
}

// Made-up sums far past full scale, including the worst places for a limiter
// that looks ahead only within its block: a peak on a block's first or last
// frame, and peaks that only the wave between samples reaches.
TEST(MixPeak, SumsPastFullScaleStayUnderTheCeilingTheSameEveryTime) {
  std::uint32_t seed = 12345;
  auto noise = [&seed](std::size_t) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>((seed >> 8) / double(1 << 24) * 6.0 - 3.0);
  };
  const std::size_t block = kDeviceBlock;
  const struct {
    const char* what;
    std::vector<Signal> sources;
  } rows[] = {
      {"two tones near full scale", {Tone(1, 220, 0.9), Tone(1, 330, 0.9)}},
      {"peaks only between samples",
       {Tone(1, kRate / 4.0, 1.15, std::numbers::pi / 4)}},  // samples at 0.81, the wave at 1.15
      {"a square wave", {Made(1, [](std::size_t i) { return (i / 220) % 2 ? 1.5f : -1.5f; })}},
      {"noise at +10 dBFS", {Made(1, noise)}},
      {"a loud tone starting on a block's first frame",
       {Sum(Made(0.1, [](std::size_t) { return 0.0f; }), Tone(0.5, 1000, 2.0, std::numbers::pi / 2), 8 * block)}},
      {"clicks on a block's last frame",
       {Made(1, [=](std::size_t i) { return i % block == block - 1 && (i / block) % 3 == 0 ? 1.5f : 0.0f; })}},
      {"a clip over music",
       {Tone(2, 110, 0.3), Sum(Signal(2 * Frames(0.5)), Made(1, [](std::size_t i) {
          return static_cast<float>(0.95 * std::exp(-double(i) / 8000) * std::sin(2 * std::numbers::pi * 523 * i / kRate));
        }))}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const Signal out = MixOf(row.sources);
    EXPECT_LE(loudness::TruePeak(out), kMostTruePeak) << loudness::Decibels(loudness::TruePeak(out)) << " dBTP";
    EXPECT_LT(loudness::SamplePeak(out), 1.0);
    EXPECT_TRUE(MixOf(row.sources) == out) << "a second run came out different";
  }
}

// What stays under the ceiling is not touched: the music alone, and the
// music again once a loud moment has passed and the gain has come back.
TEST(MixPeak, WhatStaysUnderTheCeilingComesOutBitForBit) {
  Signal quiet = Tone(2, 440, 0.5);
  quiet.resize(quiet.size() + 2 * Frames(0.1), 0.0f);
  const Signal alone = MixOf({quiet});
  EXPECT_TRUE(std::equal(quiet.begin(), quiet.end(), alone.begin()));

  const Signal burst = Sum(Tone(0.2, 440, 0.5), Tone(0.1, 660, 0.9), Frames(0.05));
  const Signal out = MixOf({quiet, burst});
  const Signal expected = Sum(quiet, burst);
  ASSERT_LT(loudness::SamplePeak(out), loudness::SamplePeak(expected)) << "the burst was not limited";
  const std::size_t settled = 2 * Frames(1.0);  // the release is over within 0.6 s
  EXPECT_TRUE(std::equal(expected.begin() + settled, expected.end(), out.begin() + settled));
}

// The clip with its samples as the voice adds them, and the frame of its
// loudest sample.
struct Clip {
  int id;
  std::vector<std::uint8_t> image;
  Signal signal;
  std::size_t loudestFrame = 0;
};

std::vector<Clip> AllClips() {
  std::vector<Clip> clips;
  for (int id = 1; id <= 6; ++id) {
    Clip clip{id, FindClip("sounds", id), {}};
    AudioMixer mixer;
    SfxVoice voice(mixer);
    voice.Play(clip.image.data(), clip.image.size());
    const std::size_t frames = voice.ClipFrames();
    // Read back without the mixer's last stage: straight from the voice.
    clip.signal.assign(2 * frames, 0.0f);
    {
      AudioMixer::Guard guard(mixer);
      voice.MixInto(clip.signal.data(), static_cast<int>(frames));
    }
    float loudest = 0;
    for (std::size_t i = 0; i < clip.signal.size(); ++i) {
      if (std::abs(clip.signal[i]) > loudest) {
        loudest = std::abs(clip.signal[i]);
        clip.loudestFrame = i / 2;
      }
    }
    clips.push_back(std::move(clip));
  }
  return clips;
}

// Each clip through a mixer of its own, `lead` frames into `music` (which
// plays from its start), with a second of both after the clip.
Signal ClipOver(const Clip& clip, const Signal& music, std::size_t lead) {
  AudioMixer mixer;
  SignalSource source(music);
  mixer.AddSource(&source);
  SfxVoice voice(mixer);
  Signal out = Pull(mixer, static_cast<int>(lead));
  voice.Play(clip.image.data(), clip.image.size());
  const Signal rest = Pull(mixer, static_cast<int>(clip.signal.size() / 2 + Frames(1)));
  out.insert(out.end(), rest.begin(), rest.end());
  return out;
}

// Loudness within this of the plain sum: the limiter takes the peaks, not
// the level. The stone's clack, nearly all peak and over within the
// release, loses most: laid on the music's loudest sample it is turned down
// some 3 dB there, and its short stretch 1.2 LU (a fixed headroom as large
// would cost the 3 dB everywhere, always).
constexpr double kLoudnessKept = 1.5;

TEST(MixPeak, EveryClipAloneStaysUnderTheCeilingAtItsLoudness) {
  for (const Clip& clip : AllClips()) {
    SCOPED_TRACE("clip " + std::to_string(clip.id));
    const Signal out = ClipOver(clip, {}, 0);
    EXPECT_LE(loudness::TruePeak(out), kMostTruePeak) << loudness::Decibels(loudness::TruePeak(out)) << " dBTP";
    EXPECT_LT(loudness::SamplePeak(out), 1.0);
    const Signal plain = Sum(clip.signal, Signal(2 * Frames(1)));
    if (clip.signal.size() / 2 >= Frames(0.4)) {  // long enough to be measured
      EXPECT_NEAR(loudness::IntegratedLufs(out, kRate), loudness::IntegratedLufs(plain, kRate), kLoudnessKept);
    }
  }
}

// Each built tune, rendered by FluidSynth at the game's volume setting; then
// every clip, its loudest sample laid on the loudest sample of the tune's
// loudest three seconds.
class TuneUnderClips : public ::testing::TestWithParam<int> {};

TEST_P(TuneUnderClips, TheLoudestStretchUnderEveryClipStaysUnderTheCeilingAtItsLoudness) {
  const int tune = GetParam();
  AudioSystem audio{OfflineAudio()};
  ASSERT_TRUE(audio.Synth().WaitUntilLoaded());
  ASSERT_TRUE(audio.WaitUntilClipsReady(std::chrono::minutes(1)));
  modDXMusic music(audio.Midi());
  music.MusicDir = std::string(WIRANGGA_TUNE_DIR) + "/";
  for (int i = 1; i <= 4; ++i) music.SongFile[i] = "Music" + std::to_string(i) + ".mid";
  music.MusicInit();
  ASSERT_TRUE(music.MusicReady);
  music.MusicLoad(static_cast<std::uint8_t>(tune));
  music.MusicVolume(75);
  music.MusicPlay();
  auto playing = [&] { return audio.Midi().IsPlaying(music.Performance(), music.Segment(), music.SegmentState()); };
  Signal whole = Pull(audio, static_cast<int>(Frames(1)));
  while (playing() && whole.size() / 2 < Frames(600)) {
    const Signal more = Pull(audio.Mixer(), static_cast<int>(Frames(1)));
    whole.insert(whole.end(), more.begin(), more.end());
  }
  ASSERT_FALSE(playing()) << "the tune lasts over ten minutes";

  // The music alone.
  EXPECT_LE(loudness::TruePeak(whole), kMostTruePeak) << loudness::Decibels(loudness::TruePeak(whole)) << " dBTP";
  EXPECT_LT(loudness::SamplePeak(whole), 1.0);

  const std::size_t stretch = Frames(3);
  const std::size_t from = loudness::LoudestStretch(whole, kRate, stretch);
  std::size_t loudest = from;
  for (std::size_t i = from; i < from + stretch && i < whole.size() / 2; ++i) {
    if (std::max(std::abs(whole[2 * i]), std::abs(whole[2 * i + 1])) >
        std::max(std::abs(whole[2 * loudest]), std::abs(whole[2 * loudest + 1]))) {
      loudest = i;
    }
  }
  for (const Clip& clip : AllClips()) {
    SCOPED_TRACE("clip " + std::to_string(clip.id));
    // Half a second of the music before the clip, for the limiter to be in
    // its ordinary state when it comes.
    const std::size_t start = std::max(loudest, clip.loudestFrame + Frames(0.5)) - clip.loudestFrame - Frames(0.5);
    const std::size_t length = Frames(0.5) + clip.signal.size() / 2 + Frames(1);
    const Signal under(whole.begin() + 2 * start, whole.begin() + 2 * std::min(whole.size() / 2, start + length));
    const std::size_t lead = loudest >= start + clip.loudestFrame ? loudest - start - clip.loudestFrame : 0;
    const Signal out = ClipOver(clip, under, lead);
    EXPECT_LE(loudness::TruePeak(out), kMostTruePeak) << loudness::Decibels(loudness::TruePeak(out)) << " dBTP";
    EXPECT_LT(loudness::SamplePeak(out), 1.0);
    Signal plain = Sum(under, clip.signal, lead);
    plain.resize(out.size(), 0.0f);
    EXPECT_NEAR(loudness::IntegratedLufs(out, kRate), loudness::IntegratedLufs(plain, kRate), kLoudnessKept);
  }
}

INSTANTIATE_TEST_SUITE_P(EachTune, TuneUnderClips, ::testing::Values(1, 2, 3, 4),
                         [](const auto& info) { return "Music" + std::to_string(info.param); });

}  // namespace
