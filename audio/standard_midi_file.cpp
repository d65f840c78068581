// standard_midi_file.cpp: the SMF walk (header, chunks, events) and the guarded file read.
#include "standard_midi_file.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "file_reading.h"

namespace {

std::uint32_t Big32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}
std::uint16_t Big16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] << 8 | p[1]); }

constexpr const char* kCutShort = "a track is cut short";

// Reads one track's events, stopping at the first thing out of place. The
// events that play are added to the list.
class TrackWalk {
public:
  TrackWalk(const std::uint8_t* file, std::size_t at, std::size_t size)
      : file_(file), p_(file + at), end_(file + at + size) {}

  // Nothing when the track is whole, else what is out of place.
  const char* Run(std::uint32_t& endTick, std::vector<MidiFileEvent>& events) {
    std::uint8_t status = 0;  // running status; 0 when none may run
    std::uint32_t tick = 0;
    while (p_ < end_) {
      std::uint32_t delta = 0;
      if (!Number(delta)) return kCutShort;
      // Both below 2^31, so the sum cannot wrap.
      tick += delta;
      if (tick >= kTickLimit) return "it lasts too long for the player (an event lies past tick 1879048192)";
      if (p_ == end_) return kCutShort;
      std::uint8_t first = *p_;
      if (first & 0x80) {
        ++p_;
      } else if (status == 0) {
        return "a track has a data byte with no status to run on";
      } else {
        first = status;
      }
      if (first == 0xFF) {
        status = 0;
        if (p_ == end_) return kCutShort;
        const std::uint8_t type = *p_++;
        std::uint32_t length = 0;
        if (!Number(length) || length > Left()) return kCutShort;
        const std::uint8_t* data = p_;
        p_ += length;
        if (type == 0x2F) {
          // End of Track: the last event of the chunk.
          if (length != 0 || p_ != end_) return "a track goes on after its end";
          endTick = std::max(endTick, tick);
          return nullptr;
        }
        if (type == 0x51) {
          // A tempo of any other size, or of zero, gives the beats no length.
          if (length != 3 || (data[0] | data[1] | data[2]) == 0) return "a tempo is zero or of the wrong size";
          Add(events, tick, 0xFF, data, length);
        }
      } else if (first == 0xF0 || first == 0xF7) {
        status = 0;
        std::uint32_t length = 0;
        if (!Number(length) || length > Left()) return kCutShort;
        if (first == 0xF0 && length > 0) Add(events, tick, 0xF0, p_, length);
        p_ += length;
      } else if (first >= 0xF0) {
        return "a track holds a system message, which does not belong in a file";
      } else {
        status = first;
        const int kind = first >> 4;
        const std::size_t dataBytes = (kind == 0xC || kind == 0xD) ? 1 : 2;
        if (Left() < dataBytes) return kCutShort;
        for (std::size_t i = 0; i < dataBytes; ++i) {
          if (p_[i] & 0x80) return "a track has a message with a missing data byte";
        }
        Add(events, tick, first, p_, dataBytes);
        p_ += dataBytes;
      }
    }
    return "a track has no end";
  }

private:
  void Add(std::vector<MidiFileEvent>& events, std::uint32_t tick, std::uint8_t status,
           const std::uint8_t* data, std::size_t length) const {
    // Offsets fit: a longer file would not pass the header's count of tracks
    // before 2^32 bytes, and tune files are at most a few MiB.
    events.push_back(MidiFileEvent{tick, static_cast<std::uint32_t>(data - file_),
                                    static_cast<std::uint32_t>(length), status});
  }

  std::size_t Left() const { return static_cast<std::size_t>(end_ - p_); }

  // A variable-length quantity: at most four bytes.
  bool Number(std::uint32_t& value) {
    value = 0;
    for (int i = 0; i < 4; ++i) {
      if (p_ == end_) return false;
      const std::uint8_t byte = *p_++;
      value = value << 7 | (byte & 0x7F);
      if (!(byte & 0x80)) return true;
    }
    return false;
  }

  const std::uint8_t* file_;
  const std::uint8_t* p_;
  const std::uint8_t* end_;
};

// The walk over header and chunks behind both the check and the read:
// nothing when the file is well formed, else what is out of place.
const char* WalkFile(const std::uint8_t* bytes, std::size_t size, std::uint16_t& division, std::uint32_t& endTick,
              std::vector<MidiFileEvent>& events) {
  if (bytes == nullptr || size < 14 || Big32(bytes) != 0x4D546864 /* MThd */) return "it is not a Standard MIDI File";
  const std::uint32_t headerLength = Big32(bytes + 4);
  if (headerLength < 6 || headerLength > size - 8) return "its header is damaged";
  const std::uint16_t format = Big16(bytes + 8);
  const std::uint16_t tracks = Big16(bytes + 10);
  division = Big16(bytes + 12);
  if (format > 2 || tracks == 0 || (format == 0 && tracks != 1)) return "its header names no format or track count it can have";
  // SMPTE time (top bit set) is not something the player can follow.
  if (division == 0 || (division & 0x8000)) return "it counts time in SMPTE frames or not at all, which the player cannot follow";

  std::size_t at = 8 + headerLength;
  int tracksSeen = 0;
  while (at < size) {
    if (size - at < 8) return "it ends in the middle of a chunk";
    const std::uint32_t type = Big32(bytes + at);
    const std::uint32_t length = Big32(bytes + at + 4);
    at += 8;
    if (length > size - at) return "it ends in the middle of a chunk";
    if (type == 0x4D54726B /* MTrk */) {
      if (++tracksSeen > tracks) return "it holds more tracks than its header names";
      if (const char* fault = TrackWalk(bytes, at, length).Run(endTick, events)) return fault;
    }
    at += length;
  }
  return tracksSeen == tracks ? nullptr : "it holds fewer tracks than its header names";
}

// Where the notes end, followed through the merged events as the
// synthesizer hears them: a note-on of a key already sounding on its channel
// replaces that note, and one note-off ends it. A note never let go lasts to
// the end of the tune, its last track's end.
MidiFileFacts NoteFacts(const std::vector<MidiFileEvent>& events, std::uint32_t endTick,
                        const std::uint8_t* bytes) {
  MidiFileFacts facts;
  std::array<bool, 16 * 128> held{};
  int heldCount = 0;
  for (const MidiFileEvent& event : events) {
    const int kind = event.status >> 4;
    if (kind != 0x8 && kind != 0x9) continue;
    const std::uint8_t* data = bytes + event.at;
    const std::size_t key = (event.status & 0x0F) * 128u + data[0];
    const bool on = kind == 0x9 && data[1] != 0;
    if (on != held[key]) heldCount += on ? 1 : -1;
    held[key] = on;
    facts.hasNotes = true;
    facts.lastNoteEndTick = event.tick;
  }
  if (heldCount > 0) facts.lastNoteEndTick = endTick;
  return facts;
}

}  // namespace

std::optional<MidiFileFacts> CheckStandardMidiFile(const std::uint8_t* bytes, std::size_t size, std::string* why) {
  std::optional<MidiFileReading> reading = ReadStandardMidiFile(bytes, size, why);
  if (!reading) return std::nullopt;
  return reading->facts;
}

std::optional<MidiFileReading> ReadStandardMidiFile(const std::uint8_t* bytes, std::size_t size, std::string* why) {
  MidiFileReading reading;
  if (const char* fault = WalkFile(bytes, size, reading.division, reading.endTick, reading.events)) {
    if (why != nullptr) *why = fault;
    return std::nullopt;
  }
  // Each track was read in its own order and appended after the one
  // before, so a stable sort by tick merges them as a sequencer plays them.
  std::stable_sort(reading.events.begin(), reading.events.end(),
                   [](const MidiFileEvent& a, const MidiFileEvent& b) { return a.tick < b.tick; });
  reading.facts = NoteFacts(reading.events, reading.endTick, bytes);
  return reading;
}

std::optional<std::vector<std::uint8_t>> ReadTuneFile(const std::string& path, std::string* why) {
  FileFault fault;
  std::optional<std::vector<std::uint8_t>> content = ReadWholeFile(path, kMaxTuneFileBytes, &fault);
  if (!content && why != nullptr) {
    switch (fault.kind) {
      case FileFault::kCannotOpen:
        *why = std::string("it cannot be opened (") + std::strerror(fault.error) + ")";
        break;
      case FileFault::kNotOrdinary:
        *why = "it is not an ordinary file";
        break;
      case FileFault::kTooLarge:
        *why = "it is larger than 4 MiB";
        break;
      case FileFault::kCannotRead:
        *why = std::string("it cannot be read (") + std::strerror(fault.error) + ")";
        break;
    }
  }
  return content;
}
