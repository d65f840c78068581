// soundfont_subset.cpp: reading a SoundFont's preset, instrument and sample
// tables, and writing a SoundFont with only some of its presets.
#include "soundfont_subset.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "file_reading.h"

namespace {

// Record sizes of the pdta tables.
constexpr std::size_t kPhdr = 38, kBag = 4, kMod = 10, kGen = 4, kInst = 22, kShdr = 46;
// Where a preset's and an instrument's first zone index lies in its record.
constexpr std::size_t kPhdrBag = 24, kInstBag = 20;
// Generators that point into another table.
constexpr std::uint16_t kInstrumentGen = 41, kSampleIdGen = 53;
// Sample type bits.
constexpr std::uint16_t kRightSample = 2, kLeftSample = 4, kLinkedSample = 8, kCompressed = 0x10,
                        kRomSample = 0x8000;
// Zero points after each uncompressed sample, for the interpolator.
constexpr std::uint32_t kGuardPoints = 46;

std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) { return U32(b.data() + at); }
void Put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void Append32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
// Byte by byte: GCC 12 takes a range insert into the still empty file for
// an overflow (-Wstringop-overflow) when it inlines it.
void AppendTag(std::vector<std::uint8_t>& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(tag[i]));
}
bool IsTag(const std::uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

// Exactly `count` bytes at `at`, or false.
bool Read(const ReadOnlyFile& file, std::uint64_t at, void* into, std::size_t count) {
  return file.ReadAt(at, std::span(static_cast<std::uint8_t*>(into), count));
}

// A chunk's header: its id and where its body lies in the file.
struct Chunk {
  std::array<std::uint8_t, 4> id{};
  std::uint64_t at = 0, size = 0;
};

// Whether a chunk header that starts with four printable characters lies at
// `at`, before `end`.
bool IdAt(const ReadOnlyFile& file, std::uint64_t at, std::uint64_t end) {
  std::uint8_t id[4];
  if (at + 8 > end || !Read(file, at, id, 4)) return false;
  return std::all_of(id, id + 4, [](std::uint8_t c) { return c >= 0x20 && c < 0x7f; });
}

// The chunks inside [begin, end) of the file, or nothing when a header or a
// body runs past `end`. The pad byte of an odd-sized last chunk may be
// missing.
std::optional<std::vector<Chunk>> Chunks(const ReadOnlyFile& file, std::uint64_t begin, std::uint64_t end) {
  std::vector<Chunk> chunks;
  std::uint64_t at = begin;
  while (at + 8 <= end) {
    std::uint8_t header[8];
    if (!Read(file, at, header, 8)) return {};
    Chunk chunk;
    std::copy(header, header + 4, chunk.id.begin());
    chunk.at = at + 8;
    chunk.size = U32(header + 4);
    if (chunk.size > end - chunk.at) return {};
    chunks.push_back(chunk);
    at = chunk.at + chunk.size;
    // An odd chunk is followed by a pad byte, but some writers leave it out
    // (after an odd smpl, say): a chunk id right after it means no pad.
    if ((chunk.size & 1) && !IdAt(file, at, end)) ++at;
  }
  return chunks;
}

bool ReadBody(const ReadOnlyFile& file, const Chunk& chunk, std::size_t skip, std::vector<std::uint8_t>& into) {
  into.resize(chunk.size - skip);
  return Read(file, chunk.at + skip, into.data(), into.size());
}

// The list chunk among `chunks` with the given form type, and its body's
// chunks after the form type.
std::optional<std::vector<Chunk>> ListBody(const ReadOnlyFile& file, const std::vector<Chunk>& chunks,
                                           const char* form, const Chunk** list = nullptr) {
  for (const Chunk& chunk : chunks) {
    if (!IsTag(chunk.id.data(), "LIST") || chunk.size < 4) continue;
    std::uint8_t type[4];
    if (!Read(file, chunk.at, type, 4)) return {};
    if (!IsTag(type, form)) continue;
    if (list) *list = &chunk;
    return Chunks(file, chunk.at + 4, chunk.at + chunk.size);
  }
  return {};
}

// Zone lists: record i of `owners` (of `ownerSize` bytes, index field at
// `field`) owns the records [index(i), index(i+1)) of a table of `count`
// records whose last is the terminal one. The indices must not go back and
// must stay within the real records.
bool RangesHold(const std::vector<std::uint8_t>& owners, std::size_t ownerSize, std::size_t field,
                std::size_t count) {
  const std::size_t n = owners.size() / ownerSize;
  std::size_t previous = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t index = U16(owners, i * ownerSize + field);
    if (index < previous || index > count - 1) return false;
    previous = index;
  }
  return true;
}

// Every generator `oper` in a gen table points below `limit`.
bool ReferencesHold(const std::vector<std::uint8_t>& gens, std::uint16_t oper, std::size_t limit) {
  for (std::size_t at = 0; at + kGen <= gens.size(); at += kGen) {
    if (U16(gens, at) == oper && U16(gens, at + 2) >= limit) return false;
  }
  return true;
}

bool Linked(std::uint16_t type) { return (type & (kRightSample | kLeftSample | kLinkedSample)) != 0; }

bool TablesHold(const SoundFontIndex& sf) {
  const std::pair<const std::vector<std::uint8_t>*, std::size_t> tables[] = {
      {&sf.phdr, kPhdr}, {&sf.pbag, kBag}, {&sf.pmod, kMod}, {&sf.pgen, kGen}, {&sf.inst, kInst},
      {&sf.ibag, kBag},  {&sf.imod, kMod}, {&sf.igen, kGen}, {&sf.shdr, kShdr}};
  for (const auto& [table, size] : tables) {
    // Each table holds whole records, a terminal one at least, and few
    // enough that 16-bit indices reach them all.
    if (table->empty() || table->size() % size != 0 || table->size() / size > 65536) return false;
  }
  const std::size_t presets = sf.phdr.size() / kPhdr, pbags = sf.pbag.size() / kBag;
  const std::size_t instruments = sf.inst.size() / kInst, ibags = sf.ibag.size() / kBag;
  const std::size_t samples = sf.shdr.size() / kShdr;
  if (presets < 2 || instruments < 1 || samples < 1) return false;
  if (!RangesHold(sf.phdr, kPhdr, kPhdrBag, pbags) || !RangesHold(sf.pbag, kBag, 0, sf.pgen.size() / kGen) ||
      !RangesHold(sf.pbag, kBag, 2, sf.pmod.size() / kMod) || !RangesHold(sf.inst, kInst, kInstBag, ibags) ||
      !RangesHold(sf.ibag, kBag, 0, sf.igen.size() / kGen) ||
      !RangesHold(sf.ibag, kBag, 2, sf.imod.size() / kMod)) {
    return false;
  }
  if (!ReferencesHold(sf.pgen, kInstrumentGen, instruments - 1) ||
      !ReferencesHold(sf.igen, kSampleIdGen, samples - 1)) {
    return false;
  }
  for (std::size_t i = 0; i + 1 < samples; ++i) {
    const std::size_t at = i * kShdr;
    const std::uint64_t start = U32(sf.shdr, at + 20), end = U32(sf.shdr, at + 24);
    const std::uint16_t type = U16(sf.shdr, at + 44);
    if (Linked(type) && U16(sf.shdr, at + 42) >= samples - 1) return false;
    if (type & kRomSample) continue;
    const std::uint64_t unit = (type & kCompressed) ? 1 : 2;
    if (start > end || end * unit > sf.samplesSize) return false;
  }
  return true;
}

// Marks what the kept presets (or instruments) use: every `oper` generator
// of every zone of each marked owner marks its target.
void MarkUsed(const std::vector<bool>& owners, const std::vector<std::uint8_t>& ownerTable,
              std::size_t ownerSize, std::size_t bagField, const std::vector<std::uint8_t>& bags,
              const std::vector<std::uint8_t>& gens, std::uint16_t oper, std::vector<bool>& used) {
  for (std::size_t i = 0; i < owners.size(); ++i) {
    if (!owners[i]) continue;
    const std::size_t bagBegin = U16(ownerTable, i * ownerSize + bagField);
    const std::size_t bagEnd = U16(ownerTable, (i + 1) * ownerSize + bagField);
    for (std::size_t b = bagBegin; b < bagEnd; ++b) {
      const std::size_t genBegin = U16(bags, b * kBag), genEnd = U16(bags, (b + 1) * kBag);
      for (std::size_t g = genBegin; g < genEnd; ++g) {
        if (U16(gens, g * kGen) == oper) used[U16(gens, g * kGen + 2)] = true;
      }
    }
  }
}

// New positions of the marked records, and how many there are.
std::vector<std::uint16_t> Renumber(const std::vector<bool>& kept) {
  std::vector<std::uint16_t> to(kept.size(), 0);
  std::uint16_t next = 0;
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (kept[i]) to[i] = next++;
  }
  return to;
}

struct Tables {
  std::vector<std::uint8_t> owners, bags, mods, gens;
};

// The kept owners (presets or instruments) with their zones, generators and
// modulators, indices renumbered, `oper` amounts mapped through `targets`,
// and terminal records pointing one past the last real ones.
Tables CopyZones(const std::vector<bool>& kept, const std::vector<std::uint8_t>& ownerTable,
                 std::size_t ownerSize, std::size_t bagField, const std::vector<std::uint8_t>& bags,
                 const std::vector<std::uint8_t>& mods, const std::vector<std::uint8_t>& gens,
                 std::uint16_t oper, const std::vector<std::uint16_t>& targets) {
  Tables out;
  auto append = [](std::vector<std::uint8_t>& to, const std::vector<std::uint8_t>& from, std::size_t at,
                   std::size_t size) { to.insert(to.end(), from.begin() + at, from.begin() + at + size); };
  auto newBag = [&](std::size_t from) {
    append(out.bags, bags, from * kBag, kBag);
    Put16(out.bags, out.bags.size() - kBag, static_cast<std::uint16_t>(out.gens.size() / kGen));
    Put16(out.bags, out.bags.size() - 2, static_cast<std::uint16_t>(out.mods.size() / kMod));
  };
  const std::size_t owners = ownerTable.size() / ownerSize;
  for (std::size_t i = 0; i + 1 < owners; ++i) {
    if (!kept[i]) continue;
    append(out.owners, ownerTable, i * ownerSize, ownerSize);
    Put16(out.owners, out.owners.size() - ownerSize + bagField, static_cast<std::uint16_t>(out.bags.size() / kBag));
    const std::size_t bagBegin = U16(ownerTable, i * ownerSize + bagField);
    const std::size_t bagEnd = U16(ownerTable, (i + 1) * ownerSize + bagField);
    for (std::size_t b = bagBegin; b < bagEnd; ++b) {
      newBag(b);
      for (std::size_t g = U16(bags, b * kBag); g < U16(bags, (b + 1) * kBag); ++g) {
        append(out.gens, gens, g * kGen, kGen);
        const std::size_t at = out.gens.size() - kGen;
        if (U16(out.gens, at) == oper) Put16(out.gens, at + 2, targets[U16(out.gens, at + 2)]);
      }
      for (std::size_t m = U16(bags, b * kBag + 2); m < U16(bags, (b + 1) * kBag + 2); ++m) {
        append(out.mods, mods, m * kMod, kMod);
      }
    }
  }
  // The terminal records: the original ones, their indices moved.
  append(out.owners, ownerTable, (owners - 1) * ownerSize, ownerSize);
  Put16(out.owners, out.owners.size() - ownerSize + bagField, static_cast<std::uint16_t>(out.bags.size() / kBag));
  newBag(bags.size() / kBag - 1);
  append(out.gens, gens, gens.size() - kGen, kGen);
  append(out.mods, mods, mods.size() - kMod, kMod);
  return out;
}

void AppendChunk(std::vector<std::uint8_t>& out, const char* id, const std::vector<std::uint8_t>& body) {
  AppendTag(out, id);
  Append32(out, static_cast<std::uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  if (body.size() & 1) out.push_back(0);
}

// A LIST chunk of the given form type whose body `fill` appends.
template <typename Fill>
void AppendList(std::vector<std::uint8_t>& out, const char* form, Fill fill) {
  AppendTag(out, "LIST");
  const std::size_t sizeAt = out.size();
  Append32(out, 0);
  AppendTag(out, form);
  fill();
  Put32(out, sizeAt, static_cast<std::uint32_t>(out.size() - sizeAt - 4));
}

}  // namespace

std::optional<SoundFontIndex> ReadSoundFontIndex(const std::string& path) {
  const ReadOnlyFile file(path);
  const std::optional<std::uint64_t> fileSize = file.Size();
  if (!fileSize || *fileSize < 12) return {};
  std::uint8_t header[12];
  if (!Read(file, 0, header, 12) || !IsTag(header, "RIFF") || !IsTag(header + 8, "sfbk")) return {};
  const std::uint64_t riffEnd = std::min<std::uint64_t>(*fileSize, 8 + std::uint64_t{U32(header + 4)});
  const std::optional<std::vector<Chunk>> top = Chunks(file, 12, riffEnd);
  if (!top) return {};

  SoundFontIndex sf;
  sf.path = path;
  const Chunk* infoList = nullptr;
  const std::optional<std::vector<Chunk>> info = ListBody(file, *top, "INFO", &infoList);
  if (!info || !ReadBody(file, *infoList, 4, sf.info)) return {};

  const std::optional<std::vector<Chunk>> sdta = ListBody(file, *top, "sdta");
  if (!sdta) return {};
  const auto smpl = std::find_if(sdta->begin(), sdta->end(),
                                 [](const Chunk& c) { return IsTag(c.id.data(), "smpl"); });
  if (smpl == sdta->end()) return {};
  sf.samplesAt = smpl->at;
  sf.samplesSize = smpl->size;

  const std::optional<std::vector<Chunk>> pdta = ListBody(file, *top, "pdta");
  if (!pdta) return {};
  const std::pair<const char*, std::vector<std::uint8_t>*> tables[] = {
      {"phdr", &sf.phdr}, {"pbag", &sf.pbag}, {"pmod", &sf.pmod}, {"pgen", &sf.pgen}, {"inst", &sf.inst},
      {"ibag", &sf.ibag}, {"imod", &sf.imod}, {"igen", &sf.igen}, {"shdr", &sf.shdr}};
  for (const auto& [id, table] : tables) {
    const auto chunk = std::find_if(pdta->begin(), pdta->end(),
                                    [id = id](const Chunk& c) { return IsTag(c.id.data(), id); });
    if (chunk == pdta->end() || !ReadBody(file, *chunk, 0, *table)) return {};
  }
  if (!TablesHold(sf)) return {};
  return sf;
}

std::optional<std::vector<std::uint8_t>> MakeSoundFontSubset(const SoundFontIndex& index,
                                                             const std::bitset<128>& programs) {
  // The index may have been built by hand: hold it to what reading checks.
  if (!TablesHold(index)) return {};
  const std::size_t presets = index.phdr.size() / kPhdr, instruments = index.inst.size() / kInst;
  const std::size_t samples = index.shdr.size() / kShdr;

  std::vector<bool> keptPresets(presets, false), keptInstruments(instruments, false),
      keptSamples(samples, false);
  for (std::size_t i = 0; i + 1 < presets; ++i) {
    const std::uint16_t program = U16(index.phdr, i * kPhdr + 20);
    keptPresets[i] = program == 0 || (program < 128 && programs.test(program));
  }
  MarkUsed(keptPresets, index.phdr, kPhdr, kPhdrBag, index.pbag, index.pgen, kInstrumentGen, keptInstruments);
  MarkUsed(keptInstruments, index.inst, kInst, kInstBag, index.ibag, index.igen, kSampleIdGen, keptSamples);
  // Stereo partners play together: keep each kept sample's partner, and theirs.
  for (bool grew = true; grew;) {
    grew = false;
    for (std::size_t i = 0; i + 1 < samples; ++i) {
      if (!keptSamples[i] || !Linked(U16(index.shdr, i * kShdr + 44))) continue;
      const std::uint16_t partner = U16(index.shdr, i * kShdr + 42);
      if (!keptSamples[partner]) keptSamples[partner] = grew = true;
    }
  }
  const std::vector<std::uint16_t> newInstrument = Renumber(keptInstruments);
  const std::vector<std::uint16_t> newSample = Renumber(keptSamples);
  const Tables presetTables = CopyZones(keptPresets, index.phdr, kPhdr, kPhdrBag, index.pbag, index.pmod, index.pgen,
                                        kInstrumentGen, newInstrument);
  const Tables instrumentTables = CopyZones(keptInstruments, index.inst, kInst, kInstBag, index.ibag, index.imod,
                                            index.igen, kSampleIdGen, newSample);

  // The kept samples' data, one after another, and their moved headers.
  const ReadOnlyFile file(index.path);
  std::vector<std::uint8_t> smpl, shdr;
  for (std::size_t i = 0; i + 1 < samples; ++i) {
    if (!keptSamples[i]) continue;
    const std::size_t at = i * kShdr;
    shdr.insert(shdr.end(), index.shdr.begin() + at, index.shdr.begin() + at + kShdr);
    const std::size_t out = shdr.size() - kShdr;
    const std::uint16_t type = U16(index.shdr, at + 44);
    if (Linked(type)) Put16(shdr, out + 42, newSample[U16(index.shdr, at + 42)]);
    const std::uint32_t start = U32(index.shdr, at + 20), end = U32(index.shdr, at + 24);
    if (type & kRomSample) {
      const auto here = static_cast<std::uint32_t>(smpl.size() / 2);
      for (std::size_t field = 20; field < 36; field += 4) Put32(shdr, out + field, here);
      continue;
    }
    if (type & kCompressed) {
      // Ogg data: byte offsets move, the loops count decoded points and stay.
      const std::size_t newStart = smpl.size();
      smpl.resize(newStart + (end - start));
      if (!Read(file, index.samplesAt + start, smpl.data() + newStart, end - start)) return {};
      if (smpl.size() & 1) smpl.push_back(0);
      Put32(shdr, out + 20, static_cast<std::uint32_t>(newStart));
      Put32(shdr, out + 24, static_cast<std::uint32_t>(newStart + (end - start)));
      continue;
    }
    const std::size_t newStart = smpl.size() / 2, length = end - start;
    smpl.resize(smpl.size() + 2 * (length + kGuardPoints), 0);
    if (!Read(file, index.samplesAt + 2 * std::uint64_t{start}, smpl.data() + 2 * newStart, 2 * length)) return {};
    const std::int64_t shift = static_cast<std::int64_t>(newStart) - start;
    Put32(shdr, out + 20, static_cast<std::uint32_t>(newStart));
    Put32(shdr, out + 24, static_cast<std::uint32_t>(newStart + length));
    for (std::size_t field : {28, 32}) {
      // A loop point outside the sample keeps its distance from the start,
      // within what the new data can name.
      const std::int64_t moved = U32(index.shdr, at + field) + shift;
      Put32(shdr, out + field, static_cast<std::uint32_t>(std::clamp<std::int64_t>(moved, 0, smpl.size() / 2)));
    }
  }
  // No sample data: no preset was kept (no program 0 in the file), or those
  // kept play no sample. FluidSynth refuses such a SoundFont, and a cut
  // that it took would need records the file does not have; the caller
  // loads the whole file instead, which plays as it always did.
  if (smpl.empty()) return {};
  shdr.insert(shdr.end(), index.shdr.end() - kShdr, index.shdr.end());

  std::vector<std::uint8_t> sf;
  AppendTag(sf, "RIFF");
  Append32(sf, 0);
  AppendTag(sf, "sfbk");
  AppendList(sf, "INFO", [&] {
    sf.insert(sf.end(), index.info.begin(), index.info.end());
    if (index.info.size() & 1) sf.push_back(0);
  });
  AppendList(sf, "sdta", [&] { AppendChunk(sf, "smpl", smpl); });
  AppendList(sf, "pdta", [&] {
    AppendChunk(sf, "phdr", presetTables.owners);
    AppendChunk(sf, "pbag", presetTables.bags);
    AppendChunk(sf, "pmod", presetTables.mods);
    AppendChunk(sf, "pgen", presetTables.gens);
    AppendChunk(sf, "inst", instrumentTables.owners);
    AppendChunk(sf, "ibag", instrumentTables.bags);
    AppendChunk(sf, "imod", instrumentTables.mods);
    AppendChunk(sf, "igen", instrumentTables.gens);
    AppendChunk(sf, "shdr", shdr);
  });
  Put32(sf, 4, static_cast<std::uint32_t>(sf.size() - 8));
  return sf;
}
