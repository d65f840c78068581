// midi_file_normaliser.h: rewrites a checked tune in the plain form FluidSynth's file reader reads as the check did.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "standard_midi_file.h"

// A tune ready for the synthesizer: the bytes to hand FluidSynth, the facts
// of what they play, and the program numbers its program changes choose (the
// instruments it needs besides each channel's first, program 0).
struct SynthTune {
  std::vector<std::uint8_t> bytes;
  MidiFileFacts facts;
  std::bitset<128> programs;
};

// Nothing unless the check accepts the bytes. Otherwise a copy that plays the
// same events at the same ticks, in a form FluidSynth cannot misread: a
// six-byte header of format 0 with the original division, one "MTrk" chunk
// holding every track's events merged, each with its own status byte, only
// set-tempo among the meta events, and End of Track where the last track
// ended (after a last, unheard tempo of 120 beats a minute when the tune's
// own would make FluidSynth's tick count overflow while it winds down). FluidSynth stumbles on much a valid file may hold (longer headers,
// chunks of other kinds, 128 tracks or more, SysEx continuations, meta events
// it judges by their length); none of that is left.
// What the check found out of place goes to `why`, when given.
std::optional<SynthTune> NormaliseStandardMidiFile(const std::uint8_t* bytes, std::size_t size,
                                                   std::string* why = nullptr);
