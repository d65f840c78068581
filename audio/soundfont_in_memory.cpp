// soundfont_in_memory.cpp: the lent files and FluidSynth's file callbacks over them.
#include "soundfont_in_memory.h"

#include <sys/types.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

#include <fluidsynth.h>

namespace {

using Bytes = std::shared_ptr<const std::vector<std::uint8_t>>;

// The registry of lent files: each name maps to bytes shared with every handle opened on it. One
// mutex guards the map and the counter, so lending, ending a loan and Open's look-up may run on
// different threads.
struct Loans {
  std::mutex mutex;
  std::map<std::string, Bytes> files;
  std::uint64_t lastNumber = 0;
};

// A function-local static is built on first use, so a loan made during another file's static
// initialisation still finds it.
Loans& TheLoans() {
  static Loans loans;
  return loans;
}

// A lent file, or one on the disk: this loader reads every SoundFont, as a
// name it cannot open would be logged as an error before the next loader
// had its turn.
struct OpenFile {
  // Only one of the two sources is set: `bytes` for a lent file, `disk` otherwise. `at` is the
  // read position and is used only with `bytes`.
  Bytes bytes;
  std::uint64_t at = 0;
  std::FILE* disk = nullptr;
};

// Lent names are looked up first, and the lock is released before fopen. A lent name therefore
// never falls through to the disk. A null result tells FluidSynth the file cannot be opened.
void* Open(const char* name) {
  if (name == nullptr) return nullptr;
  {
    Loans& loans = TheLoans();
    std::lock_guard<std::mutex> lock(loans.mutex);
    auto it = loans.files.find(name);
    if (it != loans.files.end()) return new OpenFile{it->second};
  }
  std::FILE* disk = std::fopen(name, "rb");
  return disk == nullptr ? nullptr : new OpenFile{nullptr, 0, disk};
}

// Either exactly `count` bytes are delivered or the call fails, and a short read counts as
// failure.
int Read(void* buffer, fluid_long_long_t count, void* handle) {
  auto* file = static_cast<OpenFile*>(handle);
  if (file->disk != nullptr) {
    if (count < 0) return FLUID_FAILED;
    const auto wanted = static_cast<std::size_t>(count);
    return std::fread(buffer, 1, wanted, file->disk) == wanted ? FLUID_OK : FLUID_FAILED;
  }
  const std::uint64_t size = file->bytes->size();
  // The check subtracts rather than adds, so at+count cannot overflow. For example, with size 100,
  // at 90 and count 20, 20 > 10 fails and `at` stays 90.
  if (count < 0 || file->at > size || static_cast<std::uint64_t>(count) > size - file->at) return FLUID_FAILED;
  std::memcpy(buffer, file->bytes->data() + file->at, static_cast<std::size_t>(count));
  file->at += static_cast<std::uint64_t>(count);
  return FLUID_OK;
}

int Seek(void* handle, fluid_long_long_t offset, int origin) {
  auto* file = static_cast<OpenFile*>(handle);
  if (file->disk != nullptr) return ::fseeko(file->disk, static_cast<off_t>(offset), origin) == 0 ? FLUID_OK : FLUID_FAILED;
  const auto size = static_cast<fluid_long_long_t>(file->bytes->size());
  fluid_long_long_t base = 0;
  if (origin == SEEK_CUR) base = static_cast<fluid_long_long_t>(file->at);
  else if (origin == SEEK_END) base = size;
  else if (origin != SEEK_SET) return FLUID_FAILED;
  // base+offset must lie in [0, size], and landing exactly at the end is allowed. For example,
  // with size 100, SEEK_CUR at 40 and offset -50, -50 < -40 fails.
  if (offset < -base || offset > size - base) return FLUID_FAILED;
  file->at = static_cast<std::uint64_t>(base + offset);
  return FLUID_OK;
}

fluid_long_long_t Tell(void* handle) {
  auto* file = static_cast<OpenFile*>(handle);
  if (file->disk != nullptr) return static_cast<fluid_long_long_t>(::ftello(file->disk));
  return static_cast<fluid_long_long_t>(file->at);
}

// The handle is freed even when fclose fails.
int Close(void* handle) {
  auto* file = static_cast<OpenFile*>(handle);
  const bool closed = file->disk == nullptr || std::fclose(file->disk) == 0;
  delete file;
  return closed ? FLUID_OK : FLUID_FAILED;
}

}  // namespace

bool AddMemorySoundFontLoader(fluid_synth_t* synth, fluid_settings_t* settings) {
  fluid_sfloader_t* loader = new_fluid_defsfloader(settings);
  if (loader == nullptr) return false;
  // The synthesizer owns the loader from here on.
  if (fluid_sfloader_set_callbacks(loader, Open, Read, Seek, Tell, Close) != FLUID_OK) {
    delete_fluid_sfloader(loader);
    return false;
  }
  fluid_synth_add_sfloader(synth, loader);
  return true;
}

MemorySoundFont::MemorySoundFont(std::vector<std::uint8_t> bytes) {
  Loans& loans = TheLoans();
  std::lock_guard<std::mutex> lock(loans.mutex);
  // The counter is raised under the lock, so the first loan is named …-1.sf2 and no name repeats.
  name_ = "wirangga-memory-soundfont-" + std::to_string(++loans.lastNumber) + ".sf2";
  loans.files[name_] = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
}

MemorySoundFont::~MemorySoundFont() {
  Loans& loans = TheLoans();
  std::lock_guard<std::mutex> lock(loans.mutex);
  // Only the name goes. Handles already open keep their share of the bytes until Close.
  loans.files.erase(name_);
}
