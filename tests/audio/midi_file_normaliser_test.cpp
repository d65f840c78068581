// midi_file_normaliser_test.cpp: the one-track copy FluidSynth is given holds the same events at the same ticks.
#include <gtest/gtest.h>

#include <algorithm>

#include "midi_file_normaliser.h"
#include "standard_midi_file.h"
#include "test_tunes.h"

namespace {

using test_tunes::Bytes;
using test_tunes::Track;

// One event as the reader reports it: its absolute tick, its status byte (a running-status event
// reports the status it inherits), and its data bytes cut out of the file. The defaulted equality
// compares all three fields, so whole event lists can be compared.
struct Played {
  std::uint32_t tick;
  std::uint8_t status;
  Bytes data;
  bool operator==(const Played&) const = default;
};

// Reads the file and copies bytes [at, at + length) for each event. When the read fails, the test
// is marked failed and an empty list is returned, so the comparison that follows fails as well.
std::vector<Played> Events(const Bytes& bytes) {
  std::optional<MidiFileReading> reading = ReadStandardMidiFile(bytes.data(), bytes.size());
  EXPECT_TRUE(reading.has_value());
  std::vector<Played> out;
  if (!reading) return out;
  for (const MidiFileEvent& e : reading->events) {
    out.push_back({e.tick, e.status, Bytes(bytes.begin() + e.at, bytes.begin() + e.at + e.length)});
  }
  return out;
}

// The tick at which the last track of the file ends, taken from the reading.
std::uint32_t EndTick(const Bytes& bytes) { return ReadStandardMidiFile(bytes.data(), bytes.size())->endTick; }

TEST(MidiFileNormaliser, TheCopyIsOneTrackOfFormat0WithTheSameEventsAtTheSameTicks) {
  // Two tracks whose events meet at the same ticks, running status, SysEx,
  // meta events that are left out, and a chunk of another kind.
  Track first;
  // The first track: tempo 600000 µs (0x0927C0), a time signature, note 60 on, then note 62 at
  // tick 240 in running status after 0x90, tempo 500000 (0x07A120) at 480, and note 60 off. The
  // time signature must not appear in the events read.
  first.Tempo(600000).Event(0, {0xFF, 0x58, 4, 4, 2, 24, 8}).Event(0, {0x90, 60, 100}).Event(240, {62, 90})
      .Event(480, {0xFF, 0x51, 3, 0x07, 0xA1, 0x20}).Event(480, {0x80, 60, 0}).End(960);
  Track second;
  // The second track holds a program change, a SysEx, and an F7 escape at tick 240. The escape is
  // absent from the wanted list below, and its End at 1200 is later than the first track's 960.
  second.Event(0, {0xC1, 12}).Event(0, {0xF0, 3, 0x7E, 0x7F, 0xF7}).Event(240, {0x91, 67, 80})
      .Event(240, {0xE1, 0x10, 0x40}).Event(240, {0xF7, 1, 0xF8}).Event(720, {0x81, 67, 0}).End(1200);
  Bytes original = test_tunes::File({first, second}, 96);
  // An unknown chunk "Xyzw" of length 1, holding the single byte 9, placed straight after the
  // 14-byte header; the copy must not carry it.
  original.insert(original.begin() + 14, {'X', 'y', 'z', 'w', 0, 0, 0, 1, 9});

  const std::optional<SynthTune> tune = NormaliseStandardMidiFile(original.data(), original.size());
  ASSERT_TRUE(tune.has_value());
  const Bytes& copy = tune->bytes;
  // The expected header: length 6, format 0, one track, and the original's division of 96.
  EXPECT_EQ(Bytes(copy.begin(), copy.begin() + 14),
            (Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96}));
  EXPECT_EQ(Bytes(copy.begin() + 14, copy.begin() + 18), (Bytes{'M', 'T', 'r', 'k'}));
  // The chunk length is big-endian and must cover everything after the 22 bytes of header and
  // track-chunk heading.
  const std::uint32_t length = copy[18] << 24 | copy[19] << 16 | copy[20] << 8 | copy[21];
  EXPECT_EQ(length, copy.size() - 22);

  // Both tracks are merged by tick; at a shared tick the first track's events come before the
  // second's. Tick 0, for instance, gives the tempo and note-on from the first track, then the
  // program change and SysEx from the second.
  const std::vector<Played> want = {
      {0, 0xFF, {0x09, 0x27, 0xC0}},      {0, 0x90, {60, 100}},  {0, 0xC1, {12}},
      {0, 0xF0, {0x7E, 0x7F, 0xF7}},      {240, 0x90, {62, 90}}, {240, 0x91, {67, 80}},
      {240, 0xE1, {0x10, 0x40}},          {480, 0xFF, {0x07, 0xA1, 0x20}},
      {480, 0x80, {60, 0}},               {720, 0x81, {67, 0}},
  };
  EXPECT_EQ(Events(original), want);
  EXPECT_EQ(Events(copy), want);
  // 1200 is the second track's End, the later of the two.
  EXPECT_EQ(EndTick(copy), 1200u);
  // Key 62 is never let go, so it sounds to the end of the tune.
  EXPECT_EQ(tune->facts.lastNoteEndTick, 1200u);
}

// Each row ends a one-track tune at lastTick. 3u << 28 exceeds the largest single delta of
// 0x0FFFFFFF, so the original must step there.
TEST(MidiFileNormaliser, LongGapsAndFastEndsAreBridged) {
  const struct {
    const char* what;
    std::uint32_t tempo;
    std::uint16_t division;
    std::uint32_t lastTick;
    bool slowedAtTheEnd;
  } rows[] = {
      {"a gap wider than one delta time", 500000, 480, 3u << 28, false},
      {"an ordinary tune", 500000, 480, 1920, false},
      {"the fastest tempo at a fine division", 1, 0x7FFF, 1920, true},
      {"a fast tempo near the tick limit", 2000, 480, kTickLimit - 1, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    Track track;
    track.Tempo(row.tempo).Note(0, 100, 60);
    while (row.lastTick - track.Now() > 0x0FFFFFFF) track.Event(track.Now() + 0x0FFFFFFF, {0xB0, 7, 90});
    track.Note(row.lastTick - 1, 1, 64).End(row.lastTick);
    const Bytes original = test_tunes::File({track}, row.division);
    // The original took steps; the copy is free to bridge the gaps its way.
    const std::optional<SynthTune> tune = NormaliseStandardMidiFile(original.data(), original.size());
    ASSERT_TRUE(tune.has_value());
    std::vector<Played> want = Events(original);
    // For the flagged rows, the copy holds one extra event beyond the original's: a tempo of
    // 500000 µs at the last tick.
    if (row.slowedAtTheEnd) want.push_back({row.lastTick, 0xFF, {0x07, 0xA1, 0x20}});
    EXPECT_EQ(Events(tune->bytes), want);
    EXPECT_EQ(EndTick(tune->bytes), row.lastTick);
    EXPECT_EQ(tune->facts.lastNoteEndTick, row.lastTick);
  }
}

// A good phrase is accepted. The same phrase one byte short is refused, and so is a null pointer
// with size 0.
TEST(MidiFileNormaliser, WhatTheCheckRefusesIsNotRewritten) {
  Bytes bytes = test_tunes::Phrase(2);
  EXPECT_TRUE(NormaliseStandardMidiFile(bytes.data(), bytes.size()));
  bytes.pop_back();
  EXPECT_FALSE(NormaliseStandardMidiFile(bytes.data(), bytes.size()));
  EXPECT_FALSE(NormaliseStandardMidiFile(nullptr, 0));
}

}  // namespace
