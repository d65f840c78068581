// audio_libraries_test.cpp: a machine without one of the sound libraries or without a SoundFont: what still plays.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "audio_library_names.h"
#include "audio_system.h"
#include "mod_dx_music.h"
#include "module1.h"
#include "offline_audio.h"
#include "test_tunes.h"

namespace {

enum Heard { kNothing = 0, kClip = 1, kTune = 2 };

struct Machine {
  const char* what;
  AudioLibraryNames names;
  bool soundFont;
  int heard;
};

AudioLibraryNames Without(std::vector<std::string> AudioLibraryNames::*library) {
  AudioLibraryNames names;
  names.*library = {"libwirangga-no-such-library.so"};
  return names;
}

// A clip asked for, then a tune started as the start-up does; what of them
// leaves the mixer. Runs in a process of its own: the libraries are opened
// once a process.
int WhatIsHeard(const Machine& machine) {
  SetAudioLibraryNames(machine.names);
  char pattern[] = "/tmp/wirangga-libraries-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) return 100;
  const std::string dir = pattern;
  test_tunes::Write(dir + "/Music1.mid", test_tunes::Chord(2));
  int heard = kNothing;
  {
    AudioSystem audio(OfflineAudio(machine.soundFont ? std::vector<std::string>{}
                                                     : std::vector<std::string>{"/nonexistent/none.sf2"}));
    audio.Synth().WaitUntilLoaded();
    audio.WaitUntilClipsReady(std::chrono::minutes(1));
    Module1 module(audio.Sfx());
    module.PlaySfx(4);
    if (test_tunes::Peak(Pull(audio.Mixer(), 4 * kDeviceBlock)) > 0.01f) heard |= kClip;
    Pull(audio.Mixer(), AudioMixer::kRate / 4);  // the clip's end

    modDXMusic music(audio.Midi());
    music.MusicDir = dir + "/";
    music.SongFile[1] = "Music1.mid";
    music.MusicInit();
    music.MusicLoad(1);
    music.MusicVolume(75);
    music.MusicPlay();
    if (test_tunes::Rms(Pull(audio, AudioMixer::kRate / 2)) > 1e-3) heard |= kTune;
  }
  std::filesystem::remove_all(dir);
  return heard;
}

TEST(AudioLibrariesDeathTest, EachLibraryThatIsMissingSilencesOnlyWhatNeedsIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const Machine machines[] = {
      {"everything there", {}, true, kClip | kTune},
      {"no FluidSynth: the effects still play", Without(&AudioLibraryNames::fluid), true, kClip},
      {"no ALSA: both still play", Without(&AudioLibraryNames::alsa), true, kClip | kTune},
      {"no SDL: no effect can be read; the music still renders", Without(&AudioLibraryNames::sdl), true, kTune},
      {"no SoundFont: the effects still play", {}, false, kClip},
  };
  for (const Machine& machine : machines) {
    SCOPED_TRACE(machine.what);
    EXPECT_EXIT(std::exit(WhatIsHeard(machine)), ::testing::ExitedWithCode(machine.heard), "");
  }
}

}  // namespace
