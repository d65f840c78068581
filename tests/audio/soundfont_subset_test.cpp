// soundfont_subset_test.cpp: SoundFonts cut down to a few programs, checked
// against the full file through FluidSynth, and damaged files refused.
#include "soundfont_subset.h"

#include <fluidsynth.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr const char* kGeneralMidi = "/usr/share/sounds/sf2/TimGM6mb.sf2";
// The distribution's compressed SoundFonts: the default one may well be an
// uncompressed file under that name, MuseScore's is compressed.
constexpr const char* kCompressedGeneralMidi[] = {"/usr/share/sounds/sf3/MuseScore_General_Lite.sf3",
                                                  "/usr/share/sounds/sf3/default-GM.sf3"};
constexpr double kRate = 44100;

std::uint16_t U16(const Bytes& b, std::size_t at) { return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8); }
std::uint32_t U32(const Bytes& b, std::size_t at) {
  return static_cast<std::uint32_t>(U16(b, at)) | static_cast<std::uint32_t>(U16(b, at + 2)) << 16;
}
void Put16(Bytes& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
  Put16(b, at, static_cast<std::uint16_t>(v));
  Put16(b, at + 2, static_cast<std::uint16_t>(v >> 16));
}

std::bitset<128> Programs(std::initializer_list<int> list) {
  std::bitset<128> set;
  for (int p : list) set.set(static_cast<std::size_t>(p));
  return set;
}

// (bank, program) of each preset in a phdr table, terminal record left out.
std::set<std::pair<int, int>> Presets(const Bytes& phdr) {
  std::set<std::pair<int, int>> presets;
  for (std::size_t at = 0; at + 2 * 38 <= phdr.size(); at += 38) {
    presets.insert({U16(phdr, at + 22), U16(phdr, at + 20)});
  }
  return presets;
}

// A scratch folder, removed at the end.
struct TempDir {
  TempDir() {
    char pattern[] = "/tmp/wirangga-sf-XXXXXX";
    if (::mkdtemp(pattern)) path = pattern;
  }
  ~TempDir() {
    if (!path.empty()) std::filesystem::remove_all(path);
  }
  std::string Write(const std::string& name, const Bytes& bytes) const {
    const std::string file = path + "/" + name;
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return file;
  }
  std::string path;
};

Bytes ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// ---- FluidSynth around the subset: files in memory and its log ----

// SoundFonts handed to FluidSynth from memory, by name.
std::mutex memoryMutex;
std::map<std::string, const Bytes*> memoryFiles;

struct MemoryHandle {
  const Bytes* bytes;
  long long at = 0;
};

void* MemoryOpen(const char* name) {
  std::lock_guard lock(memoryMutex);
  const auto found = memoryFiles.find(name);
  return found == memoryFiles.end() ? nullptr : new MemoryHandle{found->second};
}
int MemoryRead(void* into, fluid_long_long_t count, void* handle) {
  auto* h = static_cast<MemoryHandle*>(handle);
  if (count < 0 || h->at + count > static_cast<long long>(h->bytes->size())) return FLUID_FAILED;
  std::memcpy(into, h->bytes->data() + h->at, static_cast<std::size_t>(count));
  h->at += count;
  return FLUID_OK;
}
int MemorySeek(void* handle, fluid_long_long_t offset, int origin) {
  auto* h = static_cast<MemoryHandle*>(handle);
  const long long size = static_cast<long long>(h->bytes->size());
  const long long to = origin == SEEK_SET ? offset : origin == SEEK_CUR ? h->at + offset : size + offset;
  if (to < 0 || to > size) return FLUID_FAILED;
  h->at = to;
  return FLUID_OK;
}
fluid_long_long_t MemoryTell(void* handle) { return static_cast<MemoryHandle*>(handle)->at; }
int MemoryClose(void* handle) {
  delete static_cast<MemoryHandle*>(handle);
  return FLUID_OK;
}

// What FluidSynth said, above its debug messages.
std::mutex logMutex;
std::vector<std::string> fluidLog;

void CaptureLog(int level, const char* message, void*) {
  std::lock_guard lock(logMutex);
  fluidLog.push_back(std::to_string(level) + ": " + message);
}

std::vector<std::string> TakeLog() {
  std::lock_guard lock(logMutex);
  return std::exchange(fluidLog, {});
}

struct Event {
  double seconds;
  std::function<void(fluid_synth_t*)> apply;
};

Event On(double s, int channel, int key, int velocity = 100) {
  return {s, [=](fluid_synth_t* synth) { fluid_synth_noteon(synth, channel, key, velocity); }};
}
Event Off(double s, int channel, int key) {
  return {s, [=](fluid_synth_t* synth) { fluid_synth_noteoff(synth, channel, key); }};
}
Event Program(double s, int channel, int program) {
  return {s, [=](fluid_synth_t* synth) { fluid_synth_program_change(synth, channel, program); }};
}

// One synthesizer at 44.1 kHz with one SoundFont, from a file or from memory.
class Synth {
public:
  Synth() {
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO}) {
      fluid_set_log_function(level, CaptureLog, nullptr);
    }
    settings_ = new_fluid_settings();
    fluid_settings_setnum(settings_, "synth.sample-rate", kRate);
    synth_ = new_fluid_synth(settings_);
  }
  ~Synth() {
    delete_fluid_synth(synth_);
    delete_fluid_settings(settings_);
    std::lock_guard lock(memoryMutex);
    if (!memoryName_.empty()) memoryFiles.erase(memoryName_);
  }
  Synth(const Synth&) = delete;
  Synth& operator=(const Synth&) = delete;

  bool LoadFile(const std::string& path) { return fluid_synth_sfload(synth_, path.c_str(), 1) != FLUID_FAILED; }

  // FluidSynth keeps loaded samples by file name: each memory file gets its own.
  bool LoadMemory(const Bytes& bytes) {
    static int next = 0;
    fluid_sfloader_t* loader = new_fluid_defsfloader(settings_);
    fluid_sfloader_set_callbacks(loader, MemoryOpen, MemoryRead, MemorySeek, MemoryTell, MemoryClose);
    fluid_synth_add_sfloader(synth_, loader);
    {
      std::lock_guard lock(memoryMutex);
      memoryName_ = "memory-soundfont-" + std::to_string(::getpid()) + "-" + std::to_string(next++);
      memoryFiles[memoryName_] = &bytes;
    }
    return LoadFile(memoryName_);
  }

  // The events in time order, rendered in stereo to `seconds`, interleaved.
  std::vector<float> Render(const std::vector<Event>& events, double seconds) {
    const int total = static_cast<int>(seconds * kRate);
    std::vector<float> out(2 * static_cast<std::size_t>(total));
    int frame = 0;
    auto renderTo = [&](int end) {
      while (frame < end) {
        const int n = std::min(end - frame, 512);
        fluid_synth_write_float(synth_, n, out.data(), 2 * frame, 2, out.data(), 2 * frame + 1, 2);
        frame += n;
      }
    };
    for (const Event& e : events) {
      renderTo(std::min(total, static_cast<int>(e.seconds * kRate)));
      e.apply(synth_);
    }
    renderTo(total);
    return out;
  }

private:
  fluid_settings_t* settings_;
  fluid_synth_t* synth_;
  std::string memoryName_;
};

float Peak(const std::vector<float>& v) {
  float peak = 0;
  for (float x : v) peak = std::max(peak, std::abs(x));
  return peak;
}

float LargestDifference(const std::vector<float>& a, const std::vector<float>& b) {
  float largest = 0;
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) largest = std::max(largest, std::abs(a[i] - b[i]));
  return largest;
}

// A phrase on channels 0 to 2 with program changes, over drums on channel 9
// with a change of kit.
std::vector<Event> Phrase(int melody, int harmony, int kit) {
  std::vector<Event> events = {Program(0, 0, melody), Program(0, 1, harmony), Program(0, 9, kit)};
  const int tune[] = {60, 64, 67, 72, 71, 67, 64, 62};
  for (int i = 0; i < 8; ++i) {
    const double t = 0.05 + 0.2 * i;
    events.push_back(On(t, 0, tune[i]));
    events.push_back(Off(t + 0.18, 0, tune[i]));
    events.push_back(On(t, 9, i % 2 ? 38 : 36));
    events.push_back(On(t + 0.1, 9, 42, 80));
  }
  events.push_back(On(0.05, 1, 48, 90));  // held under the tune
  events.push_back(On(0.05, 2, 55, 70));  // channel 2 stays on program 0
  events.push_back(Off(1.2, 2, 55));
  events.push_back(Program(0.8, 0, harmony));
  events.push_back(Off(1.6, 1, 48));
  events.push_back(Program(1.0, 9, 0));
  events.push_back(On(1.1, 9, 49));
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.seconds < b.seconds; });
  return events;
}

// The subset of `path` for `programs` holds just those presets and program
// 0's, loads in FluidSynth without a word, and plays the phrase as the full
// file does.
void CheckAgainstFullFile(const std::string& path, const std::bitset<128>& programs, int melody, int harmony,
                          int kit, double largestShare) {
  const std::optional<SoundFontIndex> index = ReadSoundFontIndex(path);
  ASSERT_TRUE(index);
  const std::optional<Bytes> subset = MakeSoundFontSubset(*index, programs);
  ASSERT_TRUE(subset);
  EXPECT_LT(subset->size(), largestShare * std::filesystem::file_size(path));

  // Read back, it is a SoundFont whose presets are exactly the chosen ones.
  TempDir dir;
  const std::optional<SoundFontIndex> again = ReadSoundFontIndex(dir.Write("subset.sf2", *subset));
  ASSERT_TRUE(again);
  std::set<std::pair<int, int>> expected;
  for (const auto& [bank, program] : Presets(index->phdr)) {
    if (program == 0 || (program < 128 && programs.test(program))) expected.insert({bank, program});
  }
  EXPECT_EQ(Presets(again->phdr), expected);
  EXPECT_EQ(again->info, index->info);

  Synth full;
  ASSERT_TRUE(full.LoadFile(path));
  Synth cut;
  // What FluidSynth says of making a synthesizer is its own business (2.6,
  // built with SDL3, says that SDL is not initialised): only what loading
  // and playing the cut says counts.
  TakeLog();
  ASSERT_TRUE(cut.LoadMemory(*subset));
  EXPECT_EQ(TakeLog(), std::vector<std::string>{});

  const std::vector<Event> phrase = Phrase(melody, harmony, kit);
  const std::vector<float> fromFull = full.Render(phrase, 2.5);
  const std::vector<float> fromSubset = cut.Render(phrase, 2.5);
  EXPECT_GT(Peak(fromFull), 0.01f);
  EXPECT_LE(LargestDifference(fromFull, fromSubset), 1e-6f);
  EXPECT_EQ(TakeLog(), std::vector<std::string>{});
}

TEST(SoundFontSubset, GeneralMidiSubsetPlaysAsTheFullFile) {
  if (!std::filesystem::exists(kGeneralMidi)) GTEST_SKIP() << kGeneralMidi << " is not installed";
  // Guitar and strings over the TR 808 kit (bank 128, program 25).
  CheckAgainstFullFile(kGeneralMidi, Programs({24, 48, 25, 73}), 24, 48, 25, 0.35);
}

TEST(SoundFontSubset, CompressedSubsetPlaysAsTheFullFile) {
  const auto found = std::find_if(std::begin(kCompressedGeneralMidi), std::end(kCompressedGeneralMidi),
                                  [](const char* path) { return std::filesystem::exists(path); });
  if (found == std::end(kCompressedGeneralMidi)) GTEST_SKIP() << "no compressed SoundFont is installed";
  // Flute and trumpet over the Room kit; program 0 is a large stereo piano
  // in several banks of MuseScore's file.
  CheckAgainstFullFile(*found, Programs({8, 56, 73}), 73, 56, 8, 0.5);
}

TEST(SoundFontSubset, OnlyProgramZeroWhenNoneIsChosen) {
  if (!std::filesystem::exists(kGeneralMidi)) GTEST_SKIP() << kGeneralMidi << " is not installed";
  const std::optional<SoundFontIndex> index = ReadSoundFontIndex(kGeneralMidi);
  ASSERT_TRUE(index);
  const std::optional<Bytes> subset = MakeSoundFontSubset(*index, {});
  ASSERT_TRUE(subset);
  TempDir dir;
  const std::optional<SoundFontIndex> again = ReadSoundFontIndex(dir.Write("zero.sf2", *subset));
  ASSERT_TRUE(again);
  for (const auto& [bank, program] : Presets(again->phdr)) EXPECT_EQ(program, 0) << "bank " << bank;
  EXPECT_FALSE(Presets(again->phdr).empty());
}

// ---- A small SoundFont made here, and damaged copies of it ----

struct Record {
  std::vector<std::uint16_t> words;  // little-endian 16-bit fields after a name
};

Bytes Chunk(const char* id, const Bytes& body) {
  // Reserved whole at once: growing it in steps misleads GCC's bounds warnings.
  Bytes out;
  out.reserve(9 + body.size());
  out.assign(id, id + 4);
  out.resize(8);
  Put32(out, 4, static_cast<std::uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  if (body.size() & 1) out.push_back(0);
  return out;
}
Bytes List(const char* form, const std::vector<Bytes>& chunks) {
  Bytes body(form, form + 4);
  for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
  return Chunk("LIST", body);
}
Bytes Named(const char* name, std::size_t size) {
  Bytes r(size, 0);
  std::memcpy(r.data(), name, std::min<std::size_t>(std::strlen(name), 20));
  return r;
}
Bytes Phdr(const char* name, int program, int bank, int bag) {
  Bytes r = Named(name, 38);
  Put16(r, 20, static_cast<std::uint16_t>(program));
  Put16(r, 22, static_cast<std::uint16_t>(bank));
  Put16(r, 24, static_cast<std::uint16_t>(bag));
  return r;
}
Bytes Inst(const char* name, int bag) {
  Bytes r = Named(name, 22);
  Put16(r, 20, static_cast<std::uint16_t>(bag));
  return r;
}
Bytes Pair(int a, int b) {
  Bytes r(4);
  Put16(r, 0, static_cast<std::uint16_t>(a));
  Put16(r, 2, static_cast<std::uint16_t>(b));
  return r;
}
Bytes Shdr(const char* name, std::uint32_t start, std::uint32_t end, int link, int type) {
  Bytes r = Named(name, 46);
  Put32(r, 20, start);
  Put32(r, 24, end);
  Put32(r, 28, start + 2);
  Put32(r, 32, end - 2);
  Put32(r, 36, 22050);
  r[40] = 60;
  Put16(r, 42, static_cast<std::uint16_t>(link));
  Put16(r, 44, static_cast<std::uint16_t>(type));
  return r;
}
// Shortened with erase: GCC takes a shrinking resize for a huge memset.
void Truncate(Bytes& b, std::size_t size) {
  b.erase(b.begin() + static_cast<std::ptrdiff_t>(std::min(size, b.size())), b.end());
}

Bytes Join(const std::vector<Bytes>& parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Where the tables of the made SoundFont start, for damaging them.
struct Made {
  Bytes file;
  std::map<std::string, std::size_t> at;  // body offset of each pdta chunk and of smpl
};

using Tables = std::vector<std::pair<const char*, Bytes>>;

// A SoundFont of the given pdta tables and sample data.
Made SoundFontOf(const Tables& pdta, const Bytes& smpl) {
  const Bytes info = List("INFO", {Chunk("ifil", Pair(2, 1)), Chunk("INAM", Bytes{'T', 'e', 's', 't', 0, 0})});
  const Bytes sdta = List("sdta", {Chunk("smpl", smpl)});
  std::vector<Bytes> tables;
  for (const auto& [id, body] : pdta) tables.push_back(Chunk(id, body));
  Made made;
  Bytes body = Join({Bytes{'s', 'f', 'b', 'k'}, info, sdta, List("pdta", tables)});
  made.file = Chunk("RIFF", body);
  made.at["smpl"] = 8 + 4 + info.size() + 12 + 8;
  std::size_t at = 8 + 4 + info.size() + sdta.size() + 12;
  for (const auto& [id, table] : pdta) {
    made.at[id] = at + 8;
    at += 8 + table.size();
  }
  return made;
}

// Three presets, each with one instrument of one sample, and the instrument
// of program 0 at least: program 0 (sample 0), program `second` (sample
// `secondSample`), program 9 (sample 3).
Tables ThreePresets(int second, int secondSample, const Bytes& shdr) {
  return {
      {"phdr", Join({Phdr("Zero", 0, 0, 0), Phdr("Two", second, 0, 1), Phdr("Nine", 9, 0, 2), Phdr("EOP", 0, 0, 3)})},
      {"pbag", Join({Pair(0, 0), Pair(1, 0), Pair(2, 0), Pair(3, 0)})},
      {"pmod", Bytes(10, 0)},
      {"pgen", Join({Pair(41, 0), Pair(41, 1), Pair(41, 2), Pair(0, 0)})},
      {"inst", Join({Inst("First", 0), Inst("Second", 1), Inst("Third", 2), Inst("EOI", 3)})},
      {"ibag", Join({Pair(0, 0), Pair(1, 0), Pair(2, 0), Pair(3, 0)})},
      {"imod", Bytes(10, 0)},
      {"igen", Join({Pair(53, 0), Pair(53, secondSample), Pair(53, 3), Pair(0, 0)})},
      {"shdr", shdr},
  };
}

Bytes Ramp(std::size_t points) {
  Bytes smpl(2 * points);
  for (std::size_t i = 0; i < points; ++i) Put16(smpl, 2 * i, static_cast<std::uint16_t>(i * 37 + 1));
  return smpl;
}

// Program 0 plays a mono sample, program 5 a stereo pair of which its
// instrument names only the left half, program 9 a third sample.
Made MakeSoundFont() {
  return SoundFontOf(ThreePresets(5, 2,
                                  Join({Shdr("A", 0, 100, 0, 1), Shdr("R", 200, 300, 2, 2), Shdr("L", 300, 400, 1, 4),
                                        Shdr("T", 100, 140, 0, 1), Bytes(46, 0)})),
                     Ramp(400));
}

TEST(SoundFontSubset, MadeSoundFontKeepsStereoPartnersAndRenumbers) {
  const Made made = MakeSoundFont();
  TempDir dir;
  const std::optional<SoundFontIndex> index = ReadSoundFontIndex(dir.Write("made.sf2", made.file));
  ASSERT_TRUE(index);
  EXPECT_EQ(index->samplesSize, 800u);
  EXPECT_EQ(index->samplesAt, made.at.at("smpl"));

  // Program 5 alone: presets Zero and Five, samples A, R and L.
  const std::optional<Bytes> subset = MakeSoundFontSubset(*index, Programs({5}));
  ASSERT_TRUE(subset);
  const std::optional<SoundFontIndex> cut = ReadSoundFontIndex(dir.Write("cut.sf2", *subset));
  ASSERT_TRUE(cut);
  EXPECT_EQ(Presets(cut->phdr), (std::set<std::pair<int, int>>{{0, 0}, {0, 5}}));
  ASSERT_EQ(cut->phdr.size(), 3 * 38u);
  EXPECT_EQ(U16(cut->phdr, 2 * 38 + 24), 2);  // EOP points past the two bags
  ASSERT_EQ(cut->inst.size(), 3 * 22u);
  EXPECT_EQ(U16(cut->inst, 2 * 22 + 20), 2);
  EXPECT_EQ(U16(cut->pgen, 4 + 2), 1);  // Five's instrument is now the second
  EXPECT_EQ(U16(cut->igen, 4 + 2), 2);  // Stereo's sample, L, is now the third
  ASSERT_EQ(cut->shdr.size(), 4 * 46u);
  // R and L still name each other.
  EXPECT_EQ(U16(cut->shdr, 46 + 42), 2);
  EXPECT_EQ(U16(cut->shdr, 2 * 46 + 42), 1);

  // Each sample's points are copied, 46 zero points follow, loops move along.
  const Bytes original = ReadAll(dir.path + "/made.sf2");
  const Bytes file = ReadAll(dir.path + "/cut.sf2");
  struct Expect {
    std::size_t record;
    std::uint32_t originalStart, length;
  };
  for (const Expect& e : {Expect{0, 0, 100}, Expect{1, 200, 100}, Expect{2, 300, 100}}) {
    const std::uint32_t start = U32(cut->shdr, e.record * 46 + 20);
    EXPECT_EQ(U32(cut->shdr, e.record * 46 + 24), start + e.length);
    EXPECT_EQ(U32(cut->shdr, e.record * 46 + 28), start + 2);
    EXPECT_EQ(U32(cut->shdr, e.record * 46 + 32), start + e.length - 2);
    for (std::uint32_t i = 0; i < e.length; ++i) {
      ASSERT_EQ(U16(file, cut->samplesAt + 2 * (start + i)),
                U16(original, index->samplesAt + 2 * (e.originalStart + i)));
    }
    for (std::uint32_t i = 0; i < 46; ++i) ASSERT_EQ(U16(file, cut->samplesAt + 2 * (start + e.length + i)), 0);
  }
}

TEST(SoundFontSubset, DamagedFilesGiveNothing) {
  const Made made = MakeSoundFont();
  const auto at = [&](const char* id) { return made.at.at(id); };
  struct Damage {
    const char* what;
    std::function<void(Bytes&)> apply;
  };
  const Damage damages[] = {
      {"not RIFF", [](Bytes& f) { f[0] = 'X'; }},
      {"wrong form type", [](Bytes& f) { f[8] = 'X'; }},
      {"empty", [](Bytes& f) { f.clear(); }},
      {"cut in the header", [](Bytes& f) { Truncate(f, 10); }},
      {"cut in pdta", [&](Bytes& f) { Truncate(f, at("igen") + 6); }},
      {"cut before shdr ends", [](Bytes& f) { Truncate(f, f.size() - 20); }},
      {"no pdta", [&](Bytes& f) { Truncate(f, at("phdr") - 20); }},
      {"phdr not whole records", [&](Bytes& f) { Put32(f, at("phdr") - 4, 38 * 4 - 2); }},
      {"chunk size past the list", [&](Bytes& f) { Put32(f, at("shdr") - 4, 0x7fffffff); }},
      {"preset bag past pbag", [&](Bytes& f) { Put16(f, at("phdr") + 38 + 24, 9); }},
      {"preset bags going back", [&](Bytes& f) { Put16(f, at("phdr") + 2 * 38 + 24, 0); }},
      {"generator index past pgen", [&](Bytes& f) { Put16(f, at("pbag") + 3 * 4, 7); }},
      {"modulator index past imod", [&](Bytes& f) { Put16(f, at("ibag") + 4 + 2, 3); }},
      {"instrument bag past ibag", [&](Bytes& f) { Put16(f, at("inst") + 3 * 22 + 20, 4); }},
      {"instrument index past inst", [&](Bytes& f) { Put16(f, at("pgen") + 4 + 2, 3); }},
      {"sample index past shdr", [&](Bytes& f) { Put16(f, at("igen") + 2, 4); }},
      {"stereo link past shdr", [&](Bytes& f) { Put16(f, at("shdr") + 46 + 42, 40); }},
      {"sample end past smpl", [&](Bytes& f) { Put32(f, at("shdr") + 3 * 46 + 24, 401); }},
      {"sample start after its end", [&](Bytes& f) { Put32(f, at("shdr") + 20, 120); }},
      {"smpl renamed", [&](Bytes& f) { f[at("smpl") - 8] = 'X'; }},
  };
  TempDir dir;
  ASSERT_TRUE(ReadSoundFontIndex(dir.Write("whole.sf2", made.file)));
  for (const Damage& d : damages) {
    Bytes file = made.file;
    d.apply(file);
    EXPECT_FALSE(ReadSoundFontIndex(dir.Write("damaged.sf2", file))) << d.what;
  }
  EXPECT_FALSE(ReadSoundFontIndex(dir.path + "/missing.sf2"));
  EXPECT_FALSE(ReadSoundFontIndex(dir.path));
  // A named pipe in a SoundFont's place: refused at once, not waited on.
  const std::string pipe = dir.path + "/pipe.sf2";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_FALSE(ReadSoundFontIndex(pipe));
}

// Fonts damaged where reading does not look: the cutter either gives
// nothing, so that the whole file is loaded, or a SoundFont that reads back
// and that FluidSynth loads without a word. Fuzzing found the first two.
TEST(SoundFontSubset, DamagedFontsAreRefusedOrCutIntoWholeSoundFonts) {
  const Made made = MakeSoundFont();
  const auto at = [&](const char* id) { return made.at.at(id); };
  const std::bitset<128> sets[] = {{}, Programs({5}), std::bitset<128>{}.set()};
  struct Damage {
    const char* what;
    std::function<void(Bytes&)> apply;
    std::array<bool, 3> refused;  // for each of `sets`
  };
  const auto noSampleIn = [&](std::vector<int> instruments) {
    return [&at, instruments = std::move(instruments)](Bytes& f) {
      for (int i : instruments) Put16(f, at("igen") + 4 * i, 17);  // a pan, where the sample was
    };
  };
  const Damage damages[] = {
      // Nothing is kept of program 0 alone: no SoundFont without a preset.
      {"no preset is program 0", [&](Bytes& f) { Put16(f, at("phdr") + 20, 5); }, {true, false, false}},
      // Program 0 alone keeps no sample: FluidSynth takes no empty smpl.
      {"program 0's instrument has no sample", noSampleIn({0}), {true, false, false}},
      {"no instrument has a sample", noSampleIn({0, 1, 2}), {true, true, true}},
  };
  TempDir dir;
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    Bytes file = made.file;
    d.apply(file);
    const std::optional<SoundFontIndex> index = ReadSoundFontIndex(dir.Write("damaged.sf2", file));
    ASSERT_TRUE(index);
    for (std::size_t s = 0; s < std::size(sets); ++s) {
      SCOPED_TRACE(sets[s].count());
      const std::optional<Bytes> subset = MakeSoundFontSubset(*index, sets[s]);
      EXPECT_EQ(!subset, d.refused[s]);
      if (!subset) continue;
      EXPECT_TRUE(ReadSoundFontIndex(dir.Write("cut.sf2", *subset)));
      Synth synth;
      TakeLog();
      EXPECT_TRUE(synth.LoadMemory(*subset));
      // The made font has no drum kit, and the first row no program 0: the
      // synthesizer's channels find no preset there, whole file or cut.
      std::vector<std::string> log = TakeLog();
      std::erase_if(log, [](const std::string& line) { return line.find("No preset found") != std::string::npos; });
      EXPECT_EQ(log, std::vector<std::string>{});
    }
  }
}

TEST(SoundFontSubset, SamplesThatCannotBeReadGiveNothing) {
  const Made made = MakeSoundFont();
  TempDir dir;
  const std::string path = dir.Write("made.sf2", made.file);
  std::optional<SoundFontIndex> index = ReadSoundFontIndex(path);
  ASSERT_TRUE(index);
  // The file shrank after it was read.
  Bytes shorter = made.file;
  Truncate(shorter, made.at.at("smpl") + 100);
  dir.Write("made.sf2", shorter);
  EXPECT_FALSE(MakeSoundFontSubset(*index, Programs({5})));
  index->path = dir.path + "/gone.sf2";
  EXPECT_FALSE(MakeSoundFontSubset(*index, Programs({5})));
}


TEST(SoundFontSubset, CompressedDataMovesByBytesAndRomSamplesKeepNoData) {
  // Program 3's instrument plays compressed sample C (bytes 120 to 127 of
  // smpl, loops counted in decoded points); program 9's a ROM sample.
  Bytes shdr = Join({Shdr("A", 0, 50, 0, 1), Shdr("C", 120, 127, 0, 0x11), Shdr("M", 5000, 6000, 0, 0x8001),
                     Shdr("M", 5000, 6000, 0, 0x8001), Bytes(46, 0)});
  Put32(shdr, 46 + 28, 2);
  Put32(shdr, 46 + 32, 5);
  const Made made = SoundFontOf(ThreePresets(3, 1, shdr), Ramp(100));
  TempDir dir;
  const std::optional<SoundFontIndex> index = ReadSoundFontIndex(dir.Write("made.sf2", made.file));
  ASSERT_TRUE(index);
  const std::optional<Bytes> subset = MakeSoundFontSubset(*index, Programs({3, 9}));
  ASSERT_TRUE(subset);
  const std::optional<SoundFontIndex> cut = ReadSoundFontIndex(dir.Write("cut.sf2", *subset));
  ASSERT_TRUE(cut);
  ASSERT_EQ(cut->shdr.size(), 4 * 46u);  // A, C, the second M

  // A takes 50 points and 46 zero points: C's bytes come after, padded even.
  const std::uint32_t c = 2 * (50 + 46);
  EXPECT_EQ(U32(cut->shdr, 46 + 20), c);
  EXPECT_EQ(U32(cut->shdr, 46 + 24), c + 7);
  EXPECT_EQ(U32(cut->shdr, 46 + 28), 2u);
  EXPECT_EQ(U32(cut->shdr, 46 + 32), 5u);
  EXPECT_EQ(cut->samplesSize, c + 8);
  const Bytes original = ReadAll(dir.path + "/made.sf2"), file = ReadAll(dir.path + "/cut.sf2");
  EXPECT_TRUE(std::equal(original.begin() + index->samplesAt + 120, original.begin() + index->samplesAt + 127,
                         file.begin() + cut->samplesAt + c));
  // The ROM sample points nowhere into the data.
  for (std::size_t field = 20; field < 36; field += 4) EXPECT_EQ(U32(cut->shdr, 2 * 46 + field), (c + 8) / 2);
  EXPECT_EQ(U16(cut->shdr, 2 * 46 + 44), 0x8001);
}

}  // namespace
