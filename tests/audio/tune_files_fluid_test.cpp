// tune_files_fluid_test.cpp: tune files that FluidSynth's own reader stumbles on, loaded and played through the real engine.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "audio_system.h"
#include "mod_dx_music.h"
#include "offline_audio.h"
#include "standard_midi_file.h"
#include "test_tunes.h"

namespace {

using test_tunes::Bytes;
using test_tunes::Track;

int Frames(double seconds) { return static_cast<int>(std::lround(seconds * AudioMixer::kRate)); }

// A tune sounds at a level well above silence (-60 dBFS RMS).
constexpr double kAudibleRms = 1e-3;

// At 480 ticks a beat and 120 beats a minute every playing tune below lets
// its last note go at tick 960, one second in.
constexpr std::uint32_t kEnd = 960;

Bytes Header(std::uint16_t tracks, std::uint32_t length = 6, std::uint16_t format = 1) {
  Bytes out = {'M', 'T', 'h', 'd'};
  test_tunes::Big32(out, length);
  test_tunes::Big16(out, format);
  test_tunes::Big16(out, tracks);
  test_tunes::Big16(out, 480);
  out.resize(8 + length, 0x5A);  // a longer header's extra bytes
  return out;
}

Bytes& operator<<(Bytes& out, const Bytes& more) {
  out.insert(out.end(), more.begin(), more.end());
  return out;
}

Bytes Chunk(std::initializer_list<std::uint8_t> id, const Bytes& body) {
  Bytes out(id);
  test_tunes::Big32(out, static_cast<std::uint32_t>(body.size()));
  return out << body;
}

// A marimba phrase whose last note is let go at kEnd, preceded in its track
// by `extra` (events at tick 0).
Track Melody(std::initializer_list<std::uint8_t> extra = {}) {
  Track track;
  track.Tempo(500000).Program(0, 12);
  if (extra.size() > 0) track.Event(0, extra);
  return std::move(track.Note(0, 480, 60, 110).Note(480, 480, 67, 110).End(kEnd));
}

Bytes OneTrack(std::initializer_list<std::uint8_t> extra) { return test_tunes::File({Melody(extra)}); }

// `count` tracks after a tempo track, each with one short note; the notes
// follow one another and the last is let go at kEnd.
Bytes ManyTracks(int count) {
  std::vector<Track> tracks(1);
  tracks[0].Tempo(500000).End(0);
  for (int i = 0; i < count; ++i) {
    Track track;
    const auto channel = static_cast<std::uint8_t>(i % 9);  // not the drums
    track.Program(channel, 12);
    const std::uint32_t at = static_cast<std::uint32_t>(i) * (kEnd - 120) / (count - 1);
    track.Note(at, 120, static_cast<std::uint8_t>(48 + i % 36), 110, channel).End(at + 120);
    tracks.push_back(track);
  }
  return test_tunes::File(tracks);
}

class TuneFiles : public ::testing::Test {
protected:
  void SetUp() override {
    char pattern[] = "/tmp/wirangga-tunefiles-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir = pattern;
    music.MusicDir = dir.string() + "/";
    for (int i = 1; i <= 4; ++i) music.SongFile[i] = "Music" + std::to_string(i) + ".mid";
    ASSERT_TRUE(audio.Synth().WaitUntilLoaded());
    music.MusicInit();  // a load needs the engine up
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  void WriteTune(int n, const Bytes& bytes) { test_tunes::Write(dir / music.SongFile[n], bytes); }

  // What a choice of tune n does: stop, load, a new performance, play.
  void Choose(int n) {
    music.MusicStop();
    music.MusicLoad(static_cast<std::uint8_t>(n));
    music.MusicInit();
    ASSERT_TRUE(music.MusicReady);
    music.MusicVolume(75);
    music.MusicPlay();
  }

  bool Playing() { return audio.Midi().IsPlaying(music.Performance(), music.Segment(), music.SegmentState()); }

  // Plays what was started to its end; the seconds it counted as playing.
  double SecondsPlaying() {
    EXPECT_TRUE(Playing());
    EXPECT_GT(test_tunes::Rms(::Pull(audio, Frames(0.4))), kAudibleRms);
    int frames = Frames(0.4);
    while (Playing() && frames < Frames(10)) {
      ::Pull(audio, kDeviceBlock);
      frames += kDeviceBlock;
    }
    return double(frames) / AudioMixer::kRate;
  }

  std::filesystem::path dir;
  AudioSystem audio{OfflineAudio()};
  modDXMusic music{audio.Midi()};
};

// Each kind of file the check accepts plays through FluidSynth to the tick
// where the check says its last note ends; each it refuses fails to load, and
// the tune held before plays again from its beginning.
TEST_F(TuneFiles, EveryFileTheCheckAcceptsPlaysToItsEndAndEveryOtherKeepsTheOldTune) {
  enum Outcome { kPlays, kRefused };
  Bytes unknownChunk = Header(2);
  unknownChunk << Melody().Chunk() << Chunk({'X', 'F', 'I', 'L'}, {1, 2, 3}) << Track().Note(0, 240, 72).End(240).Chunk();
  Bytes nonAsciiId = Header(1);
  nonAsciiId << Chunk({0x80, 0xFF, 0x01, 0x02}, {0, 0}) << Melody().Chunk();
  Bytes longHeader = Header(1, 10);
  longHeader << Melody().Chunk();
  // A last controller change at tick 2^31, reached in steps as long as a
  // delta time can be.
  Track late;
  late.Tempo(500000).Program(0, 12).Note(0, kEnd, 60, 110);
  while ((1u << 31) - late.Now() > 0x0FFFFFFF) late.Event(late.Now() + 0x0FFFFFFF, {0xB0, 7, 100});
  late.Event(1u << 31, {0xB0, 7, 100}).End(1u << 31);
  // A note held at the end of the first track sounds until the second ends.
  Track held;
  held.Tempo(500000).Program(0, 12).Event(0, {0x90, 64, 100}).End(10);
  Track after;
  after.Program(1, 12).Note(10, 100, 52, 100, 1).End(kEnd);

  const struct {
    const char* what;
    Bytes tune;
    Outcome outcome;
  } rows[] = {
      {"a chunk of another kind before the last track", unknownChunk, kPlays},
      {"a chunk id that is not ASCII", nonAsciiId, kPlays},
      {"a header of ten bytes", longHeader, kPlays},
      {"a set-tempo of four bytes", OneTrack({0xFF, 0x51, 4, 0x07, 0xA1, 0x20, 0}), kRefused},
      {"a time signature of three bytes", OneTrack({0xFF, 0x58, 3, 4, 2, 24}), kPlays},
      {"a key signature of one byte", OneTrack({0xFF, 0x59, 1, 0}), kPlays},
      {"an SMPTE offset of four bytes", OneTrack({0xFF, 0x54, 4, 0x60, 0, 0, 0}), kPlays},
      {"an F7 escape", OneTrack({0xF7, 2, 0xF8, 0xF8}), kPlays},
      {"a tempo of 0", OneTrack({0xFF, 0x51, 3, 0, 0, 0}), kRefused},
      {"130 tracks", ManyTracks(130), kPlays},
      {"300 tracks", ManyTracks(300), kPlays},
      {"an event after tick 2^31", test_tunes::File({late}), kRefused},
      {"a note held past its track's end", test_tunes::File({held, after}), kPlays},
  };
  // The old tune: four beats, its last note let go at 2.0 s.
  WriteTune(2, test_tunes::Phrase(4));
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    WriteTune(1, row.tune);
    const std::optional<MidiFileFacts> facts = CheckStandardMidiFile(row.tune.data(), row.tune.size());
    Choose(2);
    const MidiSegment old = music.Segment();
    ASSERT_TRUE(old);
    Choose(1);
    if (row.outcome == kRefused) {
      EXPECT_FALSE(facts.has_value());
      EXPECT_EQ(music.Segment(), old);
      EXPECT_NEAR(SecondsPlaying(), 2.0, 0.05);
    } else {
      ASSERT_TRUE(facts.has_value());
      EXPECT_EQ(facts->lastNoteEndTick, kEnd);
      EXPECT_NE(music.Segment(), old);
      EXPECT_NEAR(SecondsPlaying(), 1.0, 0.05);
    }
    music.MusicStop();
  }
}

}  // namespace
