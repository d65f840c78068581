// audio_mixer_test.cpp: the mixer's lock that the device's pull never waits for, and the wake and silence that open and rest the device.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <string>

#include "audio_system.h"
#include "mod_dx_music.h"
#include "module1.h"
#include "offline_audio.h"
#include "test_tunes.h"

namespace {

using namespace std::chrono_literals;

class CountingWaker : public AudioWaker {
public:
  void Wake() override { ++wakes; }
  std::atomic<int> wakes{0};
};

TEST(AudioMixer, TheDevicesPullNeverWaitsForAGuardAndGivesSilenceMeanwhile) {
  AudioSystem audio(OfflineAudio());
  ASSERT_TRUE(audio.WaitUntilClipsReady(1min));
  ASSERT_TRUE(audio.Synth().WaitUntilLoaded());  // its thread takes the lock once more, at the end
  Module1 module(audio.Sfx());
  module.PlaySfx(1);
  std::vector<float> block(2 * kDeviceBlock, 1.0f);
  {
    AudioMixer::Guard guard(audio.Mixer());
    auto pulled = std::async(std::launch::async, [&] { audio.Mixer().MixWithoutWaiting(block.data(), kDeviceBlock); });
    ASSERT_EQ(pulled.wait_for(30s), std::future_status::ready) << "the pull waited for the lock";
  }
  EXPECT_EQ(test_tunes::Peak(block), 0.0f);
  // The clip was not moved on by the skipped block: it starts whole now.
  EXPECT_EQ(audio.Voice().FramesLeft(), audio.Voice().ClipFrames());
  EXPECT_GT(test_tunes::Peak(Pull(audio.Mixer(), 4 * kDeviceBlock)), 0.0f);
}

// A clip and a tune each wake the device as they start and keep it sounding
// while they play; once they are over or stopped, nothing sounds.
TEST(AudioMixer, ClipsAndTunesWakeTheDeviceAndNothingSoundsOnceTheyAreOver) {
  AudioSystem audio(OfflineAudio());
  ASSERT_TRUE(audio.Synth().WaitUntilLoaded());
  ASSERT_TRUE(audio.WaitUntilClipsReady(1min));
  CountingWaker waker;
  audio.Mixer().SetWaker(&waker);
  EXPECT_FALSE(audio.Mixer().Sounding());

  Module1 module(audio.Sfx());
  module.PlaySfx(4);
  EXPECT_EQ(waker.wakes, 1);
  EXPECT_TRUE(audio.Mixer().Sounding());
  Pull(audio.Mixer(), AudioMixer::kRate / 5);  // clip 4 lasts 0.1 s
  EXPECT_FALSE(audio.Mixer().Sounding());
  const auto lastSound = audio.Mixer().LastSound();
  Pull(audio.Mixer(), kDeviceBlock);
  EXPECT_EQ(audio.Mixer().LastSound(), lastSound) << "a silent block counted as sound";

  char pattern[] = "/tmp/wirangga-wake-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  test_tunes::Write(dir + "/Music1.mid", test_tunes::Chord(4));
  modDXMusic music(audio.Midi());
  music.MusicDir = dir + "/";
  music.SongFile[1] = "Music1.mid";
  music.MusicInit();
  music.MusicLoad(1);
  music.MusicVolume(75);
  music.MusicPlay();
  // Woken at once, and once more when its instruments are in.
  EXPECT_GE(waker.wakes, 2);
  Pull(audio, AudioMixer::kRate / 2);
  EXPECT_TRUE(audio.Mixer().Sounding());
  music.MusicStop();
  EXPECT_FALSE(audio.Mixer().Sounding());
  audio.Mixer().SetWaker(nullptr);
  std::filesystem::remove_all(dir);
}

}  // namespace
