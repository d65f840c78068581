// soundfont_subset.h: a SoundFont cut down to the presets one tune plays.
//
// The whole General MIDI SoundFont costs FluidSynth many megabytes of heap,
// most of it for instruments a tune never plays. The index below is read
// once per SoundFont file; from it, a small but complete SoundFont holding
// only the chosen programs is made in memory for FluidSynth to load.
#pragma once

#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The parts of a SoundFont file that describe its presets, instruments and
// samples, read once; the sample data stays in the file and is read when a
// subset is made.
struct SoundFontIndex {
  std::string path;
  std::vector<std::uint8_t> info;   // the INFO list's body, after the "INFO" form type
  std::vector<std::uint8_t> phdr, pbag, pmod, pgen, inst, ibag, imod, igen, shdr;  // the pdta chunks' bodies
  std::uint64_t samplesAt = 0;      // where the smpl chunk's body starts in the file
  std::uint64_t samplesSize = 0;    // its length in bytes
};

// Nothing when the file is not a SoundFont this can cut (not RIFF sfbk, a
// missing or short chunk, record tables whose sizes or indices do not hold
// together, a sample range outside smpl). Reads at most the chunks' headers,
// INFO and pdta, never the samples.
std::optional<SoundFontIndex> ReadSoundFontIndex(const std::string& path);

// The bytes of a complete SoundFont file (same version as the original, its
// INFO kept) holding only the presets whose program number is in `programs`
// or is 0, in every bank, with just the instruments and samples they use.
// Nothing when the samples cannot be read, and nothing when the cut would
// hold no sample data (no preset kept, or none that plays a sample), which
// FluidSynth refuses: load the whole file then.
std::optional<std::vector<std::uint8_t>> MakeSoundFontSubset(const SoundFontIndex& index,
                                                             const std::bitset<128>& programs);
