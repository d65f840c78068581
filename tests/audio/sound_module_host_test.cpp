// sound_module_host_test.cpp: the program's side of the sound module: the real module opened and played through, a module that cannot be opened, calls made before it is in, and a host gone before its opening.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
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

// A signal that may be given on another thread, after its waiter has gone.
class Signal {
public:
  void Give() {
    std::lock_guard<std::mutex> lock(mutex_);
    given_ = true;
    told_.notify_all();
  }
  bool WaitFor(std::chrono::seconds limit) {
    std::unique_lock<std::mutex> lock(mutex_);
    return told_.wait_for(lock, limit, [this] { return given_; });
  }

private:
  std::mutex mutex_;
  std::condition_variable told_;
  bool given_ = false;
};

// Opens the host and waits for its soundFontReady; false if it never came.
bool OpenAndWaitForTheSoundFont(SoundModuleHost& host, AudioOptions options) {
  auto ready = std::make_shared<Signal>();
  host.Open(std::move(options), [ready] { ready->Give(); });
  return ready->WaitFor(60s);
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

  // The start-up's music steps, on the engine the host hands out.
  bool StartTheMusic(SoundModuleHost& host) {
    modDXMusic music([&host] { return host.Midi(); });
    music.MusicDir = dir + "/";
    music.SongFile[1] = "Music1.mid";
    music.MusicInit();
    music.MusicLoad(1);
    music.MusicVolume(75);
    music.MusicPlay();
    const bool playing = music.MusicReady &&
                         host.Midi()->IsPlaying(music.Performance(), music.Segment(), music.SegmentState());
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
  EXPECT_EQ(host.Sfx(), nullptr);
  Module1 effects([&host] { return host.Sfx(); });
  effects.PlaySfx(4);  // dropped
  EXPECT_FALSE(StartTheMusic(host));
  EXPECT_TRUE(host.End(std::chrono::steady_clock::now() + 1s));
  const std::vector<std::string> warnings = messages.Warnings();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].rfind("wirangga.audio: the sound module could not be opened", 0), 0u) << warnings[0];
  EXPECT_NE(warnings[0].find("reinstalling the package wirangga"), std::string::npos) << warnings[0];
}

// Before the module is in the host hands out nothing, and the players answer
// for a module that is not there without waiting: the window can be built,
// drawn and closed before the module comes.
TEST_F(SoundModuleHostTest, BeforeTheModuleIsOpenedThePlayersFindNothingAndTheEndIsClean) {
  SoundModuleHost host(WIRANGGA_SOUND_MODULE);
  EXPECT_EQ(host.Sfx(), nullptr);
  EXPECT_EQ(host.Midi(), nullptr);
  Module1 effects([&host] { return host.Sfx(); });
  effects.PlaySfx(1);  // dropped
  EXPECT_FALSE(StartTheMusic(host));
  EXPECT_TRUE(host.End(std::chrono::steady_clock::now() + 1s));
}

// The program's end waits a few frames for the opening; a host that stops
// waiting may go at once, while the opening thread, left to itself, still
// finishes and writes down what it found (a sanitized build sees it write
// into a host that has gone, were its state the host's own).
TEST_F(SoundModuleHostTest, AHostThatStopsWaitingForItsOpeningMayGoBeforeTheOpeningEnds) {
  auto ready = std::make_shared<Signal>();
  auto host = std::make_unique<SoundModuleHost>(WIRANGGA_SLOW_SOUND_MODULE);
  host->Open(Offline(), [ready] { ready->Give(); });
  EXPECT_FALSE(host->End(std::chrono::steady_clock::now()));
  host.reset();
  // The failed making's soundFontReady comes after the opening has
  // written down its end.
  EXPECT_TRUE(ready->WaitFor(60s));
}

}  // namespace
