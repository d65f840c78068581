// form1_music_test.cpp: the start-up's tune search and music start, and the "&Music" and "&Song" menus.
#include <QMenu>

#include "form1_harness.h"

namespace {

// Builds the full path the form should use for tune n, numbered from 1, inside the temporary
// program folder's Music subfolder.
std::string Tune(const Form1Harness& h, int n) {
  return (h.folder.Path() + "/Music/" + kTuneFiles[std::size_t(n - 1)]).toStdString();
}

// Whether the calls contain lines starting with each of the given texts, in
// that order (other calls may come between).
bool InOrder(const std::vector<std::string>& calls, const std::vector<std::string>& wanted) {
  // next counts how many wanted prefixes have been matched, and each call can advance it by one at
  // most. With calls A1, B, A2 and wanted A, A, the result is true.
  std::size_t next = 0;
  for (const std::string& call : calls) {
    if (next < wanted.size() && call.rfind(wanted[next], 0) == 0) ++next;
  }
  return next == wanted.size();
}

std::string Joined(const std::vector<std::string>& calls) {
  std::string all;
  for (const std::string& c : calls) all += c + "\n";
  return all;
}

struct SearchCase {
  const char* title;
  std::vector<QString> files;  // in the Music folder
  bool found;
  int chosenBeforeShow;  // PilihMusik right after the search
};

void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.title; }

class StartupSearch : public ::testing::TestWithParam<SearchCase> {};

TEST_P(StartupSearch, FindsTunesOnlyUnderTheirExactNamesAndStartsTuneOne) {
  const SearchCase& c = GetParam();
  Form1Harness h(c.files);
  // MusicDir is the program folder's Music subfolder, with a trailing slash.
  EXPECT_EQ(h.music.MusicDir, (h.folder.Path() + "/Music/").toStdString());
  // File names are filled in for all four slots whether or not the files exist; index 0 is not
  // checked.
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(h.music.SongFile[i], "Music" + std::to_string(i) + ".mid");
  EXPECT_EQ(h.form->Sound(), c.found);
  EXPECT_EQ(h.form->Music(), c.found);
  // Before Show the chosen tune is the first exact name found, so with only Music3.mid it is 3.
  // The start-up later resets it to 1.
  EXPECT_EQ(h.form->PilihMusik(), c.chosenBeforeShow);
  // Construction alone must not touch the MIDI engine; music begins only once the window is shown.
  EXPECT_TRUE(h.midi.Calls().empty()) << "the music was started before the window was shown";

  h.Show();
  // The marks stay as loaded whatever the search found.
  EXPECT_TRUE(h.Checked(MenuArray::suara, 1));
  EXPECT_TRUE(h.Checked(MenuArray::musik, 1));
  EXPECT_TRUE(h.Checked(MenuArray::modevs, 2));
  EXPECT_TRUE(h.Checked(MenuArray::song, 1));
  EXPECT_EQ(h.form->game().state().GameMode, 0);
  // Without a tune, the start-up makes no engine call and leaves both the choice and the volume at
  // 0.
  if (!c.found) {
    EXPECT_TRUE(h.midi.Calls().empty()) << Joined(h.midi.Calls());
    EXPECT_EQ(h.form->PilihMusik(), 0);
    EXPECT_EQ(h.music.Volume, 0);
    return;
  }
  // With any tune found, the start-up picks tune 1, even when only tune 3 exists.
  EXPECT_EQ(h.form->PilihMusik(), 1);
  EXPECT_EQ(h.music.Volume, 75);
  // The master volume is first set to -900 and is raised to 150 only after tune 1 is loaded,
  // before playing.
  EXPECT_TRUE(InOrder(h.midi.Calls(), {"CreateLoader", "CreatePerformance", "SetMasterVolume P1 -900",
                                       "LoadSegment L2 " + Tune(h, 1), "SetMasterVolume P1 150", "PlaySegment"}))
      << Joined(h.midi.Calls());
  EXPECT_EQ(h.midi.SoundingTune(), Tune(h, 1));
}

INSTANTIATE_TEST_SUITE_P(
    Form1Music, StartupSearch,
    ::testing::Values(SearchCase{"AllFourTunes", {"Music1.mid", "Music2.mid", "Music3.mid", "Music4.mid"}, true, 1},
                      SearchCase{"OnlyTuneThree", {"Music3.mid"}, true, 3},
                      SearchCase{"NoTune", {}, false, 0},
                      SearchCase{"ANameDifferingInCaseOnly", {"music1.mid", "MUSIC2.MID"}, false, 0},
                      SearchCase{"TheFirstExactNameWins", {"MUSIC1.MID", "Music2.mid", "Music4.mid"}, true, 2},
                      SearchCase{"SomethingElseEntirely", {"Music5.mid", "Music1.midi", "Music1.mid.bak"}, false, 0}),
    [](const ::testing::TestParamInfo<SearchCase>& info) { return std::string(info.param.title); });

TEST(Form1Music, AFolderNamedLikeATuneIsNoTune) {
  Form1Harness h(kNoTunes);
  QTemporaryDir program;
  // mkpath makes Music1.mid a directory, so the name matches but no such file exists.
  ASSERT_TRUE(QDir(program.path()).mkpath("Music/Music1.mid"));
  // A second form is built over the harness's parts but pointed at this folder, with an empty
  // first-frame hook.
  Form1 form(h.dialogs, h.module1, h.music, h.side, program.path(), [] {});
  EXPECT_FALSE(form.Music());
  EXPECT_FALSE(form.Sound());
  EXPECT_EQ(form.PilihMusik(), 0);
}

TEST(Form1Music, OnlyTuneThreePresentStillLoadsTuneOneWhichFailsSoNothingSounds) {
  Form1Harness h({"Music3.mid"});
  // The load of tune 1 is made to fail. The start-up still chooses tune 1, so nothing sounds.
  h.midi.FailLoadOf(Tune(h, 1));
  h.Show();
  EXPECT_EQ(h.form->PilihMusik(), 1);
  EXPECT_TRUE(InOrder(h.midi.Calls(), {"LoadSegment L2 " + Tune(h, 1) + " -> -"})) << Joined(h.midi.Calls());
  EXPECT_EQ(h.midi.SoundingTune(), "");
}

TEST(Form1Music, OffStopsTheTuneAndGreysTheSongMenuAndLoudStartsItAgainFromTheBeginning) {
  Form1Harness h;
  h.Show();
  QAction* songMenu = h.form->Menu().song1->menuAction();
  h.form->musik_Click(2);
  EXPECT_FALSE(h.form->Music());
  EXPECT_EQ(h.midi.SoundingTune(), "");
  EXPECT_FALSE(songMenu->isEnabled());
  EXPECT_FALSE(h.Checked(MenuArray::musik, 1));
  EXPECT_TRUE(h.Checked(MenuArray::musik, 2));

  // Clearing the log leaves only the calls made by the Loud click for the order check.
  h.midi.ClearCalls();
  h.form->musik_Click(1);
  EXPECT_TRUE(h.form->Music());
  EXPECT_TRUE(songMenu->isEnabled());
  EXPECT_TRUE(h.Checked(MenuArray::musik, 1));
  EXPECT_FALSE(h.Checked(MenuArray::musik, 2));
  // The tune is loaded before the engine comes up again.
  EXPECT_TRUE(InOrder(h.midi.Calls(), {"LoadSegment", "CreatePerformance", "SetMasterVolume P2 150",
                                       "PlaySegment P2"}))
      << Joined(h.midi.Calls());
  // Switching back on starts tune 1 again rather than resuming it; the load comes before the new
  // performance P2.
  EXPECT_EQ(h.midi.SoundingTune(), Tune(h, 1));
}

TEST(Form1Music, LoudWhileTheTunePlaysStartsItAgain) {
  Form1Harness h;
  h.Show();
  h.midi.ClearCalls();
  h.form->musik_Click(1);
  // Loud on a tune that is already playing stops performance P1 and plays the segment again on a
  // new P2.
  EXPECT_TRUE(InOrder(h.midi.Calls(), {"Stop P1", "CreatePerformance -> P2", "PlaySegment P2 S2 0 0 -> T2"}))
      << Joined(h.midi.Calls());
  EXPECT_EQ(h.midi.SoundingTune(), Tune(h, 1));
}

TEST(Form1Music, ChoosingTheTuneAlreadyChosenDoesNothing) {
  Form1Harness h;
  h.Show();
  h.midi.ClearCalls();
  h.form->song_Click(1);
  EXPECT_TRUE(h.midi.Calls().empty()) << Joined(h.midi.Calls());
  EXPECT_TRUE(h.Checked(MenuArray::song, 1));
}

TEST(Form1Music, ChoosingAnotherTuneStopsTheOldOneAndStartsTheNewOneAndMovesTheMark) {
  Form1Harness h;
  h.Show();
  h.midi.ClearCalls();
  // Triggering the menu entry runs the song handler. The old tune stops before tune 3 is loaded
  // and played at volume 150.
  h.Entry(MenuArray::song, 3)->trigger();
  EXPECT_EQ(h.form->PilihMusik(), 3);
  EXPECT_TRUE(InOrder(h.midi.Calls(), {"Stop P1", "LoadSegment L3 " + Tune(h, 3), "CreatePerformance -> P2",
                                       "SetMasterVolume P2 150", "PlaySegment P2"}))
      << Joined(h.midi.Calls());
  EXPECT_EQ(h.midi.SoundingTune(), Tune(h, 3));
  EXPECT_EQ(h.midi.MasterVolume(), 150);
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(h.Checked(MenuArray::song, k), k == 3) << k;
}

TEST(Form1Music, AfterAStartUpWithoutTunesLoudLoadsNothingAtTheLowestVolumeAndASongLeavesOneMark) {
  Form1Harness h(kNoTunes);
  h.Show();
  // With no tunes found at start-up, Loud still readies the engine, but only at -3000, and it
  // loads no segment.
  h.form->musik_Click(1);
  EXPECT_TRUE(h.music.MusicReady);
  EXPECT_EQ(h.midi.MasterVolume(), -3000);
  EXPECT_FALSE(InOrder(h.midi.Calls(), {"LoadSegment"}));
  EXPECT_EQ(h.midi.SoundingTune(), "");

  h.form->song_Click(2);
  EXPECT_EQ(h.form->PilihMusik(), 2);
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(h.Checked(MenuArray::song, k), k == 2) << k;
}

TEST(Form1Music, AMusicCommandBeforeTheFirstFrameLetsTheStartUpMusicRunFirst) {
  Form1Harness h;
  // A command made before the first Show first runs the pending start-up music and then applies
  // the stop, so showing the window later adds no calls.
  h.form->musik_Click(2);
  EXPECT_TRUE(InOrder(h.midi.Calls(), {"CreatePerformance", "PlaySegment", "Stop"})) << Joined(h.midi.Calls());
  EXPECT_EQ(h.midi.SoundingTune(), "");
  h.midi.ClearCalls();
  h.Show();
  EXPECT_TRUE(h.midi.Calls().empty()) << "the start-up music ran twice";
}

// With a first-frame hook (the program's, which starts the audio) the
// start-up's music waits until it is asked for, then runs once as without.
TEST(Form1Music, WithAFirstFrameHookTheStartUpMusicWaitsUntilItIsRunAndRunsOnce) {
  Form1Harness h;
  int frames = 0;
  // The hook is called on the first painted frame. While it is installed, the start-up music stays
  // pending until StartMusic is called.
  h.form->OnFirstFrame([&] { ++frames; });
  h.form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(h.form.get()));
  // Waits, through the harness, until the hook has run at least once.
  ASSERT_TRUE(Form1Harness::RunUntil([&] { return frames > 0; }));
  EXPECT_TRUE(h.form->MusicStartPending());
  EXPECT_TRUE(h.midi.Calls().empty()) << Joined(h.midi.Calls());

  h.form->StartMusic();
  EXPECT_FALSE(h.form->MusicStartPending());
  EXPECT_TRUE(InOrder(h.midi.Calls(), {"CreateLoader", "CreatePerformance", "InitPerformance", "LoadSegment",
                                       "SetMasterVolume", "PlaySegment"}))
      << Joined(h.midi.Calls());
  EXPECT_EQ(h.midi.SoundingTune(), Tune(h, 1));
  EXPECT_EQ(h.form->PilihMusik(), 1);
  h.midi.ClearCalls();
  // A second StartMusic, plus any queued events, must make no calls: the start-up music runs once.
  h.form->StartMusic();
  QCoreApplication::processEvents();
  EXPECT_TRUE(h.midi.Calls().empty()) << "the start-up music ran twice";
  EXPECT_EQ(frames, 1);
}

TEST(Form1Music, AMusicCommandBeforeTheHookedStartUpMusicRunsItFirst) {
  Form1Harness h;
  bool painted = false;
  h.form->OnFirstFrame([&] { painted = true; });
  h.form->show();
  ASSERT_TRUE(Form1Harness::RunUntil([&] { return painted; }));
  EXPECT_TRUE(h.midi.Calls().empty()) << Joined(h.midi.Calls());
  // A song command while the start-up music is pending runs that music first, then stops it and
  // loads tune 3.
  h.form->song_Click(3);
  EXPECT_TRUE(InOrder(h.midi.Calls(), {"CreatePerformance", "PlaySegment", "Stop", "LoadSegment", "PlaySegment"}))
      << Joined(h.midi.Calls());
  EXPECT_EQ(h.midi.SoundingTune(), Tune(h, 3));
  h.midi.ClearCalls();
  h.form->StartMusic();
  EXPECT_TRUE(h.midi.Calls().empty()) << "the start-up music ran after the command";
  EXPECT_EQ(h.midi.SoundingTune(), Tune(h, 3));
}

// In the program the music's engine comes with the sound module, after the
// first frame. A music command made before is noted in the menus alone and
// waits for nothing; once the engine is in, the start-up's music plays as
// the menus then stand.
struct EarlyCommandCase {
  const char* title;
  // The menu command applied before the engine is in; an empty function means no command.
  std::function<void(Form1&)> command;
  std::string tune;  // "" for none; else the tune's number
  int chosen;        // PilihMusik once the engine is in
};

void PrintTo(const EarlyCommandCase& c, std::ostream* os) { *os << c.title; }

class EarlyMusicCommand : public ::testing::TestWithParam<EarlyCommandCase> {};

TEST_P(EarlyMusicCommand, BeforeTheEngineIsInItIsNotedAndTheStartUpMusicFollowsItOnceTheEngineComes) {
  const EarlyCommandCase& c = GetParam();
  Form1Harness h;
  // With engineIn false, StartMusic leaves the music pending and makes no engine calls.
  h.engineIn = false;
  bool painted = false;
  h.form->OnFirstFrame([&] { painted = true; });
  h.form->show();
  ASSERT_TRUE(Form1Harness::RunUntil([&] { return painted; }));
  h.form->StartMusic();  // as a queued call that came too early would
  // The command only changes the menus and the form's state here; no engine call may follow it.
  if (c.command) c.command(*h.form);
  EXPECT_TRUE(h.midi.Calls().empty()) << Joined(h.midi.Calls());
  EXPECT_TRUE(h.form->MusicStartPending());

  h.engineIn = true;
  // With the engine in, the pending start-up music follows the menus as they now stand: off means
  // silence, and tune 3 chosen means tune 3.
  h.form->StartMusic();
  EXPECT_FALSE(h.form->MusicStartPending());
  EXPECT_EQ(h.midi.SoundingTune(), c.tune.empty() ? "" : Tune(h, std::stoi(c.tune)));
  EXPECT_EQ(h.form->PilihMusik(), c.chosen);
  if (!c.tune.empty()) {
    EXPECT_TRUE(h.Checked(MenuArray::song, std::stoi(c.tune)));
  }
  h.midi.ClearCalls();
  h.form->StartMusic();
  EXPECT_TRUE(h.midi.Calls().empty()) << "the start-up music ran twice";
}

INSTANTIATE_TEST_SUITE_P(
    Form1Music, EarlyMusicCommand,
    ::testing::Values(EarlyCommandCase{"no command: tune 1", {}, "1", 1},
                      EarlyCommandCase{"music switched off: silence", [](Form1& f) { f.musik_Click(2); }, "", 1},
                      EarlyCommandCase{"tune 3 chosen: tune 3", [](Form1& f) { f.song_Click(3); }, "3", 3},
                      EarlyCommandCase{"off and on again: tune 1",
                                       [](Form1& f) {
                                         // Off and then Loud before the engine is in ends with the
                                         // music on, so tune 1 plays as if nothing had been done.
                                         f.musik_Click(2);
                                         f.musik_Click(1);
                                       },
                                       "1", 1}));

TEST(Form1Music, ANewGameNeitherStartsNorStopsTheMusic) {
  Form1Harness h;
  h.Show();
  h.midi.ClearCalls();
  // Starting a game and running the 13 reveal ticks must not touch the engine; tune 1 keeps
  // sounding.
  h.form->play1_Click();
  h.Tick(kRevealTimer, 13);
  EXPECT_TRUE(h.midi.Calls().empty());
  EXPECT_EQ(h.midi.SoundingTune(), Tune(h, 1));
}

}  // namespace
