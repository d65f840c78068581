// soundfont_subset_fuzzer.cpp: reads the bytes as a SoundFont, cuts it for three sets of programs, and has each cut read back and loaded by FluidSynth.
//
// What the music engine does with a SoundFont is done here too: the file
// is indexed (ReadSoundFontIndex) and cut (MakeSoundFontSubset) for no
// program, for every program, and for a mix of the file's own programs
// that the bytes choose. The cutter may refuse a cut: the engine then
// loads the whole file. A cut it gives must read back with exactly the
// presets asked for, and FluidSynth must load it (fluid_synth_sfload, on a
// synthesizer of its own, as the engine makes one per tune) whenever it
// loads the whole file. The run fails when our reader or FluidSynth
// refuses a cut so, and on any sanitizer report. FluidSynth loads samples
// through OpenMP: with OMP_NUM_THREADS=1 a load takes a fraction of a
// millisecond instead of waking threads (scripts/fuzz-soundfonts sets it).
// The bytes and the cuts are files in memory (memfd), named through
// /proc/self/fd, so that the reader and FluidSynth both open them by path.
#include <fluidsynth.h>
#include <sys/mman.h>
#include <unistd.h>

#include <bitset>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "fluid_synth_settings.h"
#include "soundfont_subset.h"

namespace {

std::string logged;  // what FluidSynth said during the current input

void Log(int level, const char* message, void*) {
  logged += level == FLUID_PANIC ? "panic: " : level == FLUID_ERR ? "error: " : "warning: ";
  logged += message;
  logged += '\n';
}

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "SoundFont cut: %s\n%s", what.c_str(), logged.c_str());
  std::abort();
}

// Bytes as a file in memory, with a path that opens it.
class MemoryFile {
public:
  MemoryFile(const std::uint8_t* data, std::size_t size) : fd_(::memfd_create("soundfont", MFD_CLOEXEC)) {
    if (fd_ < 0) Fail("no memory file");
    for (std::size_t done = 0; done < size;) {
      const ssize_t wrote = ::write(fd_, data + done, size - done);
      if (wrote <= 0) Fail("the memory file takes no more");
      done += static_cast<std::size_t>(wrote);
    }
    path_ = "/proc/self/fd/" + std::to_string(fd_);
  }
  ~MemoryFile() { ::close(fd_); }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;
  const std::string& Path() const { return path_; }

private:
  int fd_;
  std::string path_;
};

fluid_settings_t* Settings() {
  static fluid_settings_t* settings = [] {
    fluid_set_log_function(FLUID_PANIC, Log, nullptr);
    fluid_set_log_function(FLUID_ERR, Log, nullptr);
    fluid_set_log_function(FLUID_WARN, Log, nullptr);
    fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
    fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
    // The game's synthesizer, with fewer voices and without the effects:
    // it only loads what the cutter made.
    fluid_settings_t* s = fluid_synth_settings::NewSettings();
    fluid_settings_setint(s, "synth.polyphony", 16);
    fluid_settings_setint(s, "synth.reverb.active", 0);
    fluid_settings_setint(s, "synth.chorus.active", 0);
    return s;
  }();
  return settings;
}

// Whether FluidSynth loads the SoundFont at `path`, on a new synthesizer.
bool FluidSynthLoads(const std::string& path) {
  fluid_synth_t* synth = new_fluid_synth(Settings());
  if (synth == nullptr) Fail("no synthesizer");
  // Without a preset reset: channels finding no preset are not the file's fault.
  const bool loaded = fluid_synth_sfload(synth, path.c_str(), 0) != FLUID_FAILED;
  delete_fluid_synth(synth);
  return loaded;
}

std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

// (bank, program) of each preset, the terminal record left out.
std::set<std::pair<int, int>> Presets(const std::vector<std::uint8_t>& phdr) {
  std::set<std::pair<int, int>> presets;
  for (std::size_t at = 0; at + 2 * 38 <= phdr.size(); at += 38) presets.insert({U16(phdr, at + 22), U16(phdr, at + 20)});
  return presets;
}

// Some of the file's own programs, chosen by the bytes (FNV-1a over them).
std::bitset<128> MixedPrograms(const std::uint8_t* data, std::size_t size, const SoundFontIndex& index) {
  std::uint64_t hash = 0xcbf29ce484222325u;
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 0x100000001b3u;
  std::bitset<128> programs;
  int bit = 0;
  for (const auto& [bank, program] : Presets(index.phdr)) {
    if (program < 128 && (hash >> (bit++ % 64) & 1)) programs.set(static_cast<std::size_t>(program));
  }
  return programs;
}

void CheckCut(const SoundFontIndex& index, const std::string& wholePath, const std::bitset<128>& programs,
              const char* which) {
  const std::optional<std::vector<std::uint8_t>> cut = MakeSoundFontSubset(index, programs);
  if (!cut) return;  // refused: the engine loads the whole file
  const MemoryFile file(cut->data(), cut->size());
  const std::optional<SoundFontIndex> again = ReadSoundFontIndex(file.Path());
  if (!again) Fail(std::string("our own reader refuses the cut for ") + which);
  std::set<std::pair<int, int>> expected;
  for (const auto& [bank, program] : Presets(index.phdr)) {
    if (program == 0 || (program < 128 && programs.test(static_cast<std::size_t>(program)))) {
      expected.insert({bank, program});
    }
  }
  if (Presets(again->phdr) != expected) Fail(std::string("the cut for ") + which + " holds other presets");
  if (again->info != index.info) Fail(std::string("the cut for ") + which + " holds another INFO");
  logged.clear();
  if (FluidSynthLoads(file.Path())) return;
  // FluidSynth checks more than the cutter reads (INFO's chunk ids and
  // sizes, compressed data): a file it refuses whole, the engine cannot
  // play either way, and its cut is no worse.
  const std::string said = logged;
  if (!FluidSynthLoads(wholePath)) return;
  logged = said;
  Fail(std::string("FluidSynth refuses the cut for ") + which + " (" + std::to_string(cut->size()) +
       " bytes), though it loads the whole file");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  logged.clear();
  const MemoryFile whole(data, size);
  const std::optional<SoundFontIndex> index = ReadSoundFontIndex(whole.Path());
  if (!index) return 0;  // refused: the engine loads the whole file
  CheckCut(*index, whole.Path(), {}, "no program");
  CheckCut(*index, whole.Path(), std::bitset<128>{}.set(), "every program");
  CheckCut(*index, whole.Path(), MixedPrograms(data, size, *index), "some programs");
  return 0;
}
