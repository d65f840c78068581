// midi_file_normaliser.cpp: writes the merged one-track copy of a checked tune.
#include "midi_file_normaliser.h"

namespace {

// The largest number a four-byte variable-length quantity holds.
constexpr std::uint32_t kMaxDelta = 0x0FFFFFFF;

void Big32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void Number(std::vector<std::uint8_t>& out, std::uint32_t v) {
  std::uint8_t groups[5];
  int n = 0;
  groups[n++] = v & 0x7F;
  while (v >>= 7) groups[n++] = static_cast<std::uint8_t>(0x80 | (v & 0x7F));
  while (n) out.push_back(groups[--n]);
}

// The delta time up to `tick`. A gap wider than one delta can hold is
// bridged with empty sequencer-specific meta events, which FluidSynth reads
// and drops while it keeps counting their time.
void Delta(std::vector<std::uint8_t>& out, std::uint32_t& now, std::uint32_t tick) {
  while (tick - now > kMaxDelta) {
    Number(out, kMaxDelta);
    out.insert(out.end(), {0xFF, 0x7F, 0x00});
    now += kMaxDelta;
  }
  Number(out, tick - now);
  now = tick;
}

// After the end FluidSynth's player runs on for two seconds before it
// reports the tune done, counting ticks at the last tempo all the while. At
// the fastest tempi and finest divisions that count passes 2^31 and wraps,
// so such a tune gets a tempo of 120 beats a minute at its very end, where
// nothing is left to play.
bool EndsTooFast(const MidiFileReading& reading, const std::uint8_t* bytes) {
  std::uint32_t tempo = 500000;
  for (const MidiFileEvent& event : reading.events) {
    if (event.status == 0xFF) {
      const std::uint8_t* d = bytes + event.at;
      tempo = std::uint32_t{d[0]} << 16 | std::uint32_t{d[1]} << 8 | d[2];
    }
  }
  // Ticks in three seconds, well over the two FluidSynth waits.
  const double ticksAfterEnd = 3e6 * reading.division / tempo;
  return reading.endTick + ticksAfterEnd >= kTickLimit;
}

}  // namespace

std::optional<SynthTune> NormaliseStandardMidiFile(const std::uint8_t* bytes, std::size_t size, std::string* why) {
  std::optional<MidiFileReading> reading = ReadStandardMidiFile(bytes, size, why);
  if (!reading) return std::nullopt;

  SynthTune tune;
  std::vector<std::uint8_t> track;
  track.reserve(size);
  std::uint32_t now = 0;
  for (const MidiFileEvent& event : reading->events) {
    Delta(track, now, event.tick);
    const std::uint8_t* data = bytes + event.at;
    if ((event.status & 0xF0) == 0xC0) tune.programs.set(data[0]);
    if (event.status == 0xFF) {
      track.insert(track.end(), {0xFF, 0x51, 0x03});
    } else if (event.status == 0xF0) {
      track.push_back(0xF0);
      Number(track, event.length);
    } else {
      track.push_back(event.status);
    }
    track.insert(track.end(), data, data + event.length);
  }
  Delta(track, now, reading->endTick);
  if (EndsTooFast(*reading, bytes)) track.insert(track.end(), {0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00});
  track.insert(track.end(), {0xFF, 0x2F, 0x00});

  tune.facts = reading->facts;
  tune.bytes.reserve(22 + track.size());
  tune.bytes.insert(tune.bytes.end(), {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1});
  tune.bytes.push_back(static_cast<std::uint8_t>(reading->division >> 8));
  tune.bytes.push_back(static_cast<std::uint8_t>(reading->division));
  tune.bytes.insert(tune.bytes.end(), {'M', 'T', 'r', 'k'});
  Big32(tune.bytes, static_cast<std::uint32_t>(track.size()));
  tune.bytes.insert(tune.bytes.end(), track.begin(), track.end());
  return tune;
}
