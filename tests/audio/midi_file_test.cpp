// midi_file_test.cpp: which bytes pass as a Standard MIDI File, where a tune's notes end, and reading tune files safely.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "standard_midi_file.h"
#include "test_tunes.h"

namespace {

using test_tunes::Bytes;
using test_tunes::Track;

// Returns the facts for a file that passes the check, and nothing otherwise.
std::optional<MidiFileFacts> Check(const Bytes& bytes) {
  return CheckStandardMidiFile(bytes.data(), bytes.size());
}

// A valid two-track file: the second track plays on after the first ends.
Bytes TwoTracks() {
  Track first;
  first.Tempo(500000).Note(0, 240, 60).End(240);
  Track second;
  // Note(480, 960, 67) ends at tick 480 + 960 = 1440, later than the first track's note, which
  // ends at 240. The track itself runs on to 1600, but only the note end counts.
  second.Note(480, 960, 67).End(1600);
  return test_tunes::File({first, second});
}

TEST(StandardMidiFile, AWellFormedFileTellsWhereItsLastNoteEnds) {
  struct Row {
    const char* what;
    Bytes bytes;
    std::uint32_t lastNoteEnd;
    bool hasNotes;
  };
  // Keys 60 and 62 are struck at ticks 0 and 100, then released at 200 and 300 with velocity 0
  // under running status, so the last note ends at 300.
  Track runningStatus;
  runningStatus.Event(0, {0x90, 60, 100}).Event(100, {62, 100}).Event(200, {60, 0}).Event(300, {62, 0})
      .End(400);
  Track held;
  // The note on channel 1 is never released; it ends at its track's end, tick 700. The controller
  // event does not end it.
  held.Event(0, {0x91, 60, 100}).Event(100, {0xB1, 7, 90}).End(700);
  Track silent;
  // Only a tempo and a SysEx: no notes, so hasNotes is false and the end tick is 0.
  silent.Tempo(400000).Event(0, {0xF0, 3, 0x7E, 0x7F, 0xF7}).End(50);
  // Held at its track's end while another track plays on: it sounds on.
  Track heldShort;
  // Note 60 is still held at this track's end (100). The row expects 900, the other track's end,
  // so the held note lasts until the tune itself ends.
  heldShort.Event(0, {0x90, 60, 100}).End(100);
  Track plainLong;
  plainLong.Note(0, 50, 72).End(900);
  // Struck again while sounding: the second strike replaces the first, so
  // one note-off ends it.
  Track struckTwice;
  // Struck at 0, struck again at 100, released at 200: the one note-off ends it at 200.
  struckTwice.Event(0, {0x90, 60, 100}).Event(100, {0x90, 60, 90}).Event(200, {0x80, 60, 0}).End(800);
  // The same key on another channel is another note.
  Track twoChannels;
  // The channel-1 strike of key 60 is never released, so it lasts to tick 800 even though channel
  // 0's key 60 ends at 200.
  twoChannels.Event(0, {0x90, 60, 100}).Event(0, {0x91, 60, 100}).Event(200, {0x80, 60, 0}).End(800);
  Bytes withOtherChunk = test_tunes::Phrase(2);
  // Appends an unknown chunk "Xyzw" with two data bytes. Phrase(2) ends its notes at 960 ticks,
  // which is 480 ticks per beat, as Phrase(4) giving 1920 also shows.
  for (std::uint8_t b : std::initializer_list<std::uint8_t>{'X', 'y', 'z', 'w', 0, 0, 0, 2, 7, 7}) withOtherChunk.push_back(b);
  // A header of length 8 (format 0, one track, division 0x01E0), followed by two extra bytes 0xAA
  // 0xBB that must be skipped before the track chunk.
  Bytes longHeader = {'M', 'T', 'h', 'd', 0, 0, 0, 8, 0, 0, 0, 1, 1, 0xE0, 0xAA, 0xBB};
  const Bytes track = silent.Chunk();
  longHeader.insert(longHeader.end(), track.begin(), track.end());

  const Row rows[] = {
      {"a phrase of four beats", test_tunes::Phrase(4), 1920, true},
      {"a trailing End of Track", test_tunes::Phrase(4, 12, 3000), 1920, true},
      {"two tracks, the later ending last", TwoTracks(), 1440, true},
      {"running status and velocity 0 as note-off", test_tunes::File({runningStatus}), 300, true},
      {"a note held to the end of its track", test_tunes::File({held}), 700, true},
      {"no notes at all", test_tunes::File({silent}, 96, 0), 0, false},
      {"a chunk of another kind", withOtherChunk, 960, true},
      {"a header longer than six bytes", longHeader, 0, false},
      {"a note held past its track's end", test_tunes::File({heldShort, plainLong}), 900, true},
      {"a note struck twice and let go once", test_tunes::File({struckTwice}), 200, true},
      {"one key held on two channels", test_tunes::File({twoChannels}), 800, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const std::optional<MidiFileFacts> facts = Check(row.bytes);
    ASSERT_TRUE(facts.has_value());
    EXPECT_EQ(facts->lastNoteEndTick, row.lastNoteEnd);
    EXPECT_EQ(facts->hasNotes, row.hasNotes);
  }
}

// Every prefix is refused, from the empty one up to one byte short of the whole file.
TEST(StandardMidiFile, EveryCutShortCopyOfAGoodFileIsRefused) {
  const Bytes whole = TwoTracks();
  ASSERT_TRUE(Check(whole));
  for (std::size_t size = 0; size < whole.size(); ++size) {
    SCOPED_TRACE(size);
    EXPECT_FALSE(CheckStandardMidiFile(whole.data(), size));
  }
}

TEST(StandardMidiFile, MalformedFilesAreRefused) {
  struct Row {
    const char* what;
    std::function<void(Bytes&)> spoil;
  };
  // Offsets into Phrase(2): the header is bytes 0..13, the track chunk's
  // length at 18..21, its events from 22 on (tempo meta first).
  const Row rows[] = {
      {"another file's magic", [](Bytes& b) { b[0] = 'R'; }},
      {"a header length of 5", [](Bytes& b) { b[7] = 5; }},
      {"a header length past the end", [](Bytes& b) { b[6] = 0x10; }},
      {"format 3", [](Bytes& b) { b[9] = 3; }},
      {"no tracks", [](Bytes& b) { b[11] = 0; }},
      {"more tracks named than present", [](Bytes& b) { b[11] = 2; }},
      {"format 0 with two tracks", [](Bytes& b) {
         // Format 0 naming two tracks, and actually holding two copies of the track chunk.
         b[9] = 0;
         b[11] = 2;
         const Bytes again(b.begin() + 14, b.end());
         b.insert(b.end(), again.begin(), again.end());
       }},
      {"more track chunks than named", [](Bytes& b) {
         // A second copy of the track chunk while the header still names one track.
         const Bytes again(b.begin() + 14, b.end());
         b.insert(b.end(), again.begin(), again.end());
       }},
      {"a division of 0", [](Bytes& b) { b[12] = b[13] = 0; }},
      {"SMPTE time", [](Bytes& b) { b[12] = 0xE7; }},
      {"a track length past the end", [](Bytes& b) { b[21] += 1; }},
      {"a track length short of End of Track", [](Bytes& b) {
         // Dropping the last byte removes End of Track's zero length byte; the chunk length
         // shrinks to match.
         b[21] -= 1;
         b.pop_back();
       }},
      {"bytes after the last chunk", [](Bytes& b) { b.insert(b.end(), {0, 0, 0}); }},
      {"no End of Track", [](Bytes& b) {
         // Removes the final delta and FF 2F 00 (four bytes), and shortens the chunk length by the
         // same amount.
         b.erase(b.end() - 4, b.end());
         b[21] -= 4;
       }},
      {"an event after End of Track", [](Bytes& b) {
         // A note-on inside the chunk's length but after End of Track.
         b.insert(b.end(), {0, 0x90, 60, 100});
         b[21] += 4;
       }},
      {"a data byte with no status before it", [](Bytes& b) { b[23] = 0x40; }},
      {"a status byte where data belongs", [](Bytes& b) {
         b.erase(b.end() - 4, b.end());
         // A 0x90 status is followed by another 0x90 where the key belongs. Eight bytes are added
         // and four removed, so the length grows by 4.
         b.insert(b.end(), {0, 0x90, 0x90, 100, 0, 0xFF, 0x2F, 0});
         b[21] += 4;
       }},
      {"a delta time of five bytes", [](Bytes& b) {
         b.erase(b.end() - 4, b.end());
         // Delta bytes 0x81 0x81 0x81 0x81 0x01 form a five-byte variable-length number, one byte
         // more than a delta may have.
         b.insert(b.end(), {0x81, 0x81, 0x81, 0x81, 0x01, 0xFF, 0x2F, 0});
         b[21] += 4;
       }},
      {"a meta length past the track", [](Bytes& b) { b[25] = 0x7F; }},
      {"a system message that files cannot hold", [](Bytes& b) {
         b.erase(b.end() - 4, b.end());
         // A 0xF8 status byte, which a track may not carry, followed by a zero byte. Six bytes are
         // added and four removed, so the length grows by 2.
         b.insert(b.end(), {0, 0xF8, 0, 0xFF, 0x2F, 0});
         b[21] += 2;
       }},
      {"a SysEx length past the track", [](Bytes& b) {
         b.erase(b.end() - 4, b.end());
         // A SysEx that claims 0x40 (64) bytes while only a few follow before the chunk ends.
         b.insert(b.end(), {0, 0xF0, 0x40, 0, 0xFF, 0x2F, 0});
         b[21] += 3;
       }},
  };
  // The unspoiled phrase passes, so each refusal below comes from its spoiling alone.
  ASSERT_TRUE(Check(test_tunes::Phrase(2)));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Bytes bytes = test_tunes::Phrase(2);
    row.spoil(bytes);
    EXPECT_FALSE(Check(bytes));
  }
}

// A tempo the player cannot follow, or a tick past what FluidSynth counts,
// makes the file unplayable as written.
TEST(StandardMidiFile, TemposWithoutALengthAndTicksPastTheLimitAreRefused) {
  // One track with a tempo and a note, then the given event at the given tick, and End at that
  // same tick.
  auto withEvent = [](std::uint32_t tick, std::initializer_list<std::uint8_t> event) {
    Track track;
    track.Tempo(500000).Note(0, 100, 60);
    // A delta time holds at most 2^28 - 1 ticks: longer gaps take steps.
    while (tick - track.Now() > 0x0FFFFFFF) track.Event(track.Now() + 0x0FFFFFFF, {0xB0, 7, 90});
    track.Event(tick, event).End(tick);
    return test_tunes::File({track});
  };
  const struct {
    const char* what;
    Bytes bytes;
    bool accepted;
  } rows[] = {
      {"a tempo of one microsecond", withEvent(200, {0xFF, 0x51, 3, 0, 0, 1}), true},
      {"a tempo of zero", withEvent(200, {0xFF, 0x51, 3, 0, 0, 0}), false},
      {"a tempo of two bytes", withEvent(200, {0xFF, 0x51, 2, 0x07, 0xA1}), false},
      {"a tempo of four bytes", withEvent(200, {0xFF, 0x51, 4, 0x07, 0xA1, 0x20, 0}), false},
      {"a time signature of three bytes", withEvent(200, {0xFF, 0x58, 3, 4, 2, 24}), true},
      {"an F7 escape", withEvent(200, {0xF7, 2, 0xF8, 0xF8}), true},
      {"an event just before the tick limit", withEvent(kTickLimit - 1, {0xB0, 7, 90}), true},
      {"an event at the tick limit", withEvent(kTickLimit, {0xB0, 7, 90}), false},
      {"an event at tick 2^31", withEvent(1u << 31, {0xB0, 7, 90}), false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(Check(row.bytes).has_value(), row.accepted);
  }
}

// Each test gets a fresh temporary folder, which is removed afterwards.
class TuneFile : public ::testing::Test {
protected:
  void SetUp() override {
    char pattern[] = "/tmp/wirangga-tunefile-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // Writes size bytes of 0x42 under the folder and returns the file's path.
  std::string Make(const std::string& name, std::size_t size) {
    const std::string path = (dir / name).string();
    test_tunes::Write(path, Bytes(size, 0x42));
    return path;
  }

  std::filesystem::path dir;
};

TEST_F(TuneFile, AnOrdinaryFileUpToTheLimitIsReadWhole) {
  // An empty file reads as an empty buffer rather than as nothing. A file of exactly
  // kMaxTuneFileBytes is still read.
  for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{5000}, kMaxTuneFileBytes}) {
    SCOPED_TRACE(size);
    const std::optional<Bytes> read = ReadTuneFile(Make("tune.mid", size));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->size(), size);
  }
}

TEST_F(TuneFile, WhatIsNoReadableOrdinaryFileOfSaneSizeGivesNothing) {
  // A named pipe with no writer; opening it for reading the usual way would wait for one.
  const std::string pipe = (dir / "pipe.mid").string();
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  std::filesystem::create_directory(dir / "folder.mid");
  const struct {
    const char* what;
    std::string path;
  } rows[] = {
      {"a missing file", (dir / "Music9.mid").string()},
      {"a folder", (dir / "folder.mid").string()},
      {"a named pipe, which must not block the read", pipe},
      {"a file one byte over the limit", Make("big.mid", kMaxTuneFileBytes + 1)},
      {"a path through a file", Make("plain", 10) + "/Music1.mid"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_FALSE(ReadTuneFile(row.path));
  }
  // Root reads anything, so the unreadable file can be shown only to others.
  if (::geteuid() != 0) {
    // Mode 0 takes away every permission, so a user other than root cannot open the file.
    const std::string locked = Make("locked.mid", 100);
    ::chmod(locked.c_str(), 0);
    EXPECT_FALSE(ReadTuneFile(locked));
  }
}

}  // namespace
