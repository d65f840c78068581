// audio_libraries.cpp: opening the sound libraries by name, each on its own, and looking up their functions.
#include "audio_libraries.h"

#include <dlfcn.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <type_traits>

#include "audio_log.h"

namespace {

// A function-local static, so SetAudioLibraryNames can replace the names before Open first copies
// them.
AudioLibraryNames& Names() {
  static AudioLibraryNames names;
  return names;
}

// Tries the names in order and keeps the first that loads. On failure it notes one error naming
// the first candidate, or "a sound library" for an empty list, followed by what its absence costs.
void* OpenFirst(const std::vector<std::string>& names, const char* without) {
  for (const std::string& name : names) {
    if (void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL)) return handle;
  }
  NoteAudioError("cannot open " + (names.empty() ? std::string("a sound library") : names.front()) + ": " +
                 without);
  return nullptr;
}

template <class Pointer>
bool Find(void* handle, Pointer& pointer, const char* name) {
  // A library that failed to open was already reported by OpenFirst, so its functions add no
  // further notes.
  if (handle == nullptr) return false;
  if (void* found = dlsym(handle, name)) {
    pointer = reinterpret_cast<Pointer>(found);
    return true;
  }
  NoteAudioError(std::string("no function ") + name);
  return false;
}

// The static struct outlives the call, so the pointer returned stays valid. Functions found in an
// incomplete library stay set, but its flag turns false.
const AudioLibraries* Open() {
  static AudioLibraries libraries;
  const AudioLibraryNames names = Names();
  void* sdl = OpenFirst(names.sdl, "no sound at all");
  void* fluid = OpenFirst(names.fluid, "no music");
  void* alsa = OpenFirst(names.alsa, "its messages are not caught");
  // A library counts only when all of its functions are there; a missing
  // one leaves the others alone.
  bool sdlComplete = sdl != nullptr, fluidComplete = fluid != nullptr, alsaComplete = alsa != nullptr;
// Each lambda clears its own library's flag by reference when any one lookup fails.
#define WIRANGGA_FIND_IN(handle, complete)                                             \
  [&](auto& pointer, const char* name) {                                               \
    if (!Find(handle, pointer, name)) complete = false;                                \
  }
  auto findSdl = WIRANGGA_FIND_IN(sdl, sdlComplete);
  auto findFluid = WIRANGGA_FIND_IN(fluid, fluidComplete);
  auto findAlsa = WIRANGGA_FIND_IN(alsa, alsaComplete);
#undef WIRANGGA_FIND_IN
// Each X-macro entry looks up the field of the same name, using the name's own text as the symbol.
#define WIRANGGA_FIND_SDL(name) findSdl(libraries.name, #name);
#define WIRANGGA_FIND_FLUID(name) findFluid(libraries.name, #name);
#define WIRANGGA_FIND_ALSA(name) findAlsa(libraries.name, #name);
  WIRANGGA_SDL_FUNCTIONS(WIRANGGA_FIND_SDL)
  WIRANGGA_FLUID_FUNCTIONS(WIRANGGA_FIND_FLUID)
  WIRANGGA_ALSA_FUNCTIONS(WIRANGGA_FIND_ALSA)
#undef WIRANGGA_FIND_SDL
#undef WIRANGGA_FIND_FLUID
#undef WIRANGGA_FIND_ALSA
  libraries.sdl = sdlComplete;
  libraries.fluid = fluidComplete;
  libraries.alsa = alsaComplete;
  QuietAudioLibraries(libraries);
  return &libraries;
}

}  // namespace

void SetAudioLibraryNames(AudioLibraryNames names) { Names() = std::move(names); }

namespace {
// `alone` and `shared > 0` never hold together: an alone holder waits for `shared == 0`, and
// shared holders wait while `alone` is set.
struct SdlState {
  std::mutex mutex;
  std::condition_variable freed;
  int shared = 0;
  bool alone = false;
};
// Never destroyed: audio left running at a process's end may still use it.
SdlState& State() {
  static SdlState* const state = new SdlState;
  return *state;
}
}  // namespace

SdlStateLock::SdlStateLock(Kind kind, std::chrono::milliseconds wait) : kind_(kind) {
  SdlState& state = State();
  std::unique_lock<std::mutex> lock(state.mutex);
  auto free = [&] { return !state.alone && (kind == kShared || state.shared == 0); };
  // Any other wait is a bounded attempt; a zero wait is a try-lock. On timeout nothing changes and
  // Held stays false.
  if (wait == std::chrono::milliseconds::max()) {
    state.freed.wait(lock, free);
  } else if (!state.freed.wait_for(lock, wait, free)) {
    return;
  }
  if (kind == kShared) {
    ++state.shared;
  } else {
    state.alone = true;
  }
  held_ = true;
}

SdlStateLock::~SdlStateLock() { Release(); }

void SdlStateLock::Release() {
  // Guarded by held_, so an explicit Release followed by the destructor releases only once.
  if (!held_) return;
  held_ = false;
  SdlState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  if (kind_ == kShared) {
    --state.shared;
  } else {
    state.alone = false;
  }
  // Wakes all waiters, since shared and alone waiters wait on different conditions.
  state.freed.notify_all();
}

namespace {
std::atomic<const AudioLibraries*> opened{nullptr};
}  // namespace

const AudioLibraries* OpenAudioLibraries() {
  // The static initialises once; concurrent callers block until Open returns. Storing it only
  // afterwards keeps AudioLibrariesIfOpen null until the opening is complete.
  static const AudioLibraries* const libraries = Open();
  opened.store(libraries);
  return libraries;
}

const AudioLibraries* AudioLibrariesIfOpen() { return opened.load(); }
