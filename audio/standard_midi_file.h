// standard_midi_file.h: checks a Standard MIDI File before the synthesizer sees it, and reads tune files safely.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Tune files larger than this are refused unread.
inline constexpr std::size_t kMaxTuneFileBytes = 4u << 20;

// No event of a tune may lie at or after this tick. FluidSynth counts the
// player's ticks in a signed 32-bit int and can run one render block past
// the last event before it notices the end, so a margin of 2^28 ticks (more
// than a block at the fastest tempo and finest division) is kept below 2^31.
inline constexpr std::uint32_t kTickLimit = (1u << 31) - (1u << 28);

struct MidiFileFacts {
  // The tick at which the last note has been let go, all tracks playing
  // together: a note-on of a key that sounds already on its channel takes
  // its place, one note-off ends it, and a note still held when the tune
  // ends lasts to the end of its last track.
  std::uint32_t lastNoteEndTick = 0;
  bool hasNotes = false;
};

// One event that plays, as the check read it: a channel message, a SysEx
// message (status 0xF0) or a set-tempo (status 0xFF). Its payload is
// `length` bytes at `at` in the file: the data bytes of a channel message,
// the bytes after a SysEx's length, the three bytes of a tempo.
struct MidiFileEvent {
  std::uint32_t tick = 0;
  std::uint32_t at = 0;
  std::uint32_t length = 0;
  std::uint8_t status = 0;
};

// What a well-formed file holds for the player: its division, every event
// that plays, all tracks merged in tick order (at the same tick an earlier
// track's events first, each track's own order kept), and the tick at which
// its last track ends.
struct MidiFileReading {
  std::uint16_t division = 0;
  std::vector<MidiFileEvent> events;
  std::uint32_t endTick = 0;
  MidiFileFacts facts;
};

// Answers nothing unless the bytes are a well-formed Standard MIDI File:
// an "MThd" header of at least six bytes, format 0, 1 or 2 with at least one
// track and a division in ticks per quarter note, then chunks whose lengths
// stay inside the file, as many "MTrk" chunks as the header names, each a
// sequence of complete events ending with End of Track, none at or after
// kTickLimit. A set-tempo must hold three bytes and a tempo above zero:
// without one the tune's timing is unknown. Other chunk types are skipped,
// and so are other meta events and SysEx continuations (0xF7), which carry
// nothing the player sounds.
// What is out of place goes to `why`, when given, in words for a player.
std::optional<MidiFileFacts> CheckStandardMidiFile(const std::uint8_t* bytes, std::size_t size,
                                                   std::string* why = nullptr);

// The same check, keeping what it read.
std::optional<MidiFileReading> ReadStandardMidiFile(const std::uint8_t* bytes, std::size_t size,
                                                    std::string* why = nullptr);

// The whole content of an ordinary file of at most kMaxTuneFileBytes, or
// nothing: missing, a folder or other non-file, unreadable, too large; which
// of them goes to `why`, when given.
std::optional<std::vector<std::uint8_t>> ReadTuneFile(const std::string& path, std::string* why = nullptr);
