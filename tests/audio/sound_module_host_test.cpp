// sound_module_host_test.cpp: the program's side of the sound module: the real module opened and played through, a module that cannot be opened, and calls made before it is in.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>

#include "captured_messages.h"
#include "mod_dx_music.h"
#include "module1.h"
#include "sound_module_host.h"
#include "test_tunes.h"

namespace {

using namespace std::chrono_literals;

// Options for a module that opens no device: nothing is heard, but every
// call goes the whole way.
AudioOptions Offline(std::vector<std::string> soundFontPlaces = {}) {
  AudioOptions options;
  options.openDevice = false;
  options.soundFontPlaces = std::move(soundFontPlaces);
  return options;
}

// Opens the host and waits for its soundFontReady; false if it never came.
bool OpenAndWaitForTheSoundFont(SoundModuleHost& host, AudioOptions options) {
  std::mutex mutex;
  std::condition_variable told;
  bool ready = false;
  host.Open(std::move(options), [&] {
    std::lock_guard<std::mutex> lock(mutex);
    ready = true;
    told.notify_all();
  });
  std::unique_lock<std::mutex> lock(mutex);
  return told.wait_for(lock, 60s, [&] { return ready; });
}

class SoundModuleHostTest : public ::testing::Test {
protected:
  void SetUp() override {
    char pattern[] = "/tmp/wirangga-host-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir = pattern;
    test_tunes::Write(dir + "/Music1.mid", test_tunes::Chord(2));
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // The start-up's music steps, through the host.
  bool StartTheMusic(SoundModuleHost& host) {
    modDXMusic music(host);
    music.MusicDir = dir + "/";
    music.SongFile[1] = "Music1.mid";
    music.MusicInit();
    music.MusicLoad(1);
    music.MusicVolume(75);
    music.MusicPlay();
    const bool playing = music.MusicReady && host.IsPlaying(music.Performance(), music.Segment(), music.SegmentState());
    music.MusicClose();
    return playing;
  }

  std::string dir;
};

TEST_F(SoundModuleHostTest, TheBuiltModuleOpensStartsAndPlaysTheMusicItIsGiven) {
  CapturedMessages messages;
  SoundModuleHost host(WIRANGGA_SOUND_MODULE);
  ASSERT_TRUE(OpenAndWaitForTheSoundFont(host, Offline()));
  EXPECT_NE(host.WaitUntilOpen(1s), nullptr);
  EXPECT_TRUE(StartTheMusic(host));
  EXPECT_TRUE(host.End(std::chrono::steady_clock::now() + 60s));
  EXPECT_TRUE(messages.Warnings().empty()) << messages.Warnings().front();
}

// Without a SoundFont the module still opens, the music stays off, and the
// one warning says which package to install.
TEST_F(SoundModuleHostTest, WithoutASoundFontTheMusicStaysOffAndOneWarningNamesThePackage) {
  CapturedMessages messages;
  SoundModuleHost host(WIRANGGA_SOUND_MODULE);
  ASSERT_TRUE(OpenAndWaitForTheSoundFont(host, Offline({dir + "/none.sf2"})));
  EXPECT_FALSE(StartTheMusic(host));
  EXPECT_TRUE(host.End(std::chrono::steady_clock::now() + 60s));
  const std::vector<std::string> warnings = messages.Warnings();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("timgm6mb-soundfont"), std::string::npos) << warnings[0];
}

// A damaged install: the game goes on silently, its music calls answer at
// once, the start-up is still told, and one line says what mends it.
TEST_F(SoundModuleHostTest, AModuleThatCannotBeOpenedLeavesTheGameSilentAndPlayableWithOneWarning) {
  CapturedMessages messages;
  SoundModuleHost host(dir + "/libwirangga-audio.so");
  ASSERT_TRUE(OpenAndWaitForTheSoundFont(host, Offline()));
  EXPECT_EQ(host.WaitUntilOpen(1s), nullptr);
  Module1 effects(host);
  effects.PlaySfx(4);  // dropped
  EXPECT_FALSE(StartTheMusic(host));
  EXPECT_TRUE(host.End(std::chrono::steady_clock::now() + 1s));
  const std::vector<std::string> warnings = messages.Warnings();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].rfind("wirangga.audio: the sound module could not be opened", 0), 0u) << warnings[0];
  EXPECT_NE(warnings[0].find("reinstalling the package wirangga"), std::string::npos) << warnings[0];
}

// Before Open the host answers for a module that is not there, at once:
// the window can be built, drawn and closed before the module comes.
TEST_F(SoundModuleHostTest, BeforeTheModuleIsOpenedEveryCallAnswersAtOnceAndTheEndIsClean) {
  SoundModuleHost host(WIRANGGA_SOUND_MODULE);
  Module1 effects(host);
  effects.PlaySfx(1);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(StartTheMusic(host));
  EXPECT_LT(std::chrono::steady_clock::now() - start, SoundModuleHost::kOpenWait) << "a call waited for a module never asked for";
  EXPECT_TRUE(host.End(std::chrono::steady_clock::now() + 1s));
}

}  // namespace
