// sound_module_host.cpp: opening the sound module with dlopen on a thread of its own, its one look-up, and handing out its players.
#include "sound_module_host.h"

#include <dlfcn.h>
#include <pthread.h>

#include <condition_variable>
#include <mutex>

#include "audio_category.h"

struct SoundModuleHost::Opening {
  enum class Stage { kNotAsked, kUnderWay, kOpen, kFailed };

  explicit Opening(std::string path) : file(std::move(path)) {}

  const std::string file;
  std::mutex mutex;
  std::condition_variable ended;  // the stage has left kUnderWay
  // Under the mutex.
  Stage stage = Stage::kNotAsked;
  SoundModule* module = nullptr;  // set once, by the opening
};

// It co-owns `opening`, so that a host that has stopped waiting for it may go.
void SoundModuleHost::OpenModule(const std::shared_ptr<Opening>& opening, const AudioOptions& options,
                                 std::function<void()> soundFontReady) {
  pthread_setname_np(pthread_self(), "audio-open");
  SoundModule* module = nullptr;
  // Never closed: the module's threads may outlive the host at the
  // process's end.
  if (void* library = dlopen(opening->file.c_str(), RTLD_NOW | RTLD_LOCAL)) {
    if (auto make = reinterpret_cast<SoundModuleFactory>(dlsym(library, kSoundModuleFactory))) {
      // Started below, once it is handed out.
      AudioOptions deferred = options;
      deferred.deferStart = true;
      module = make(deferred);
    } else {
      qCWarning(audioLog, "the sound module %s has no %s, so the game plays without sound; reinstalling the "
                         "package wirangga mends it.", opening->file.c_str(), kSoundModuleFactory);
    }
  } else {
    qCWarning(audioLog, "the sound module could not be opened (%s), so the game plays without sound; "
                       "reinstalling the package wirangga mends it.", dlerror());
  }
  // Handed out before it starts, so that soundFontReady, which may come at
  // once, always finds it in.
  {
    std::lock_guard<std::mutex> lock(opening->mutex);
    opening->module = module;
    opening->stage = module != nullptr ? Opening::Stage::kOpen : Opening::Stage::kFailed;
    opening->ended.notify_all();
  }
  if (module != nullptr) {
    module->Start(std::move(soundFontReady));
  } else if (soundFontReady) {
    soundFontReady();
  }
}

SoundModuleHost::SoundModuleHost(std::string file) : opening_(std::make_shared<Opening>(std::move(file))) {}

SoundModuleHost::~SoundModuleHost() {
  if (opener_.joinable()) opener_.join();
  if (ended_) delete opening_->module;
}

void SoundModuleHost::Open(AudioOptions options, std::function<void()> soundFontReady) {
  {
    std::lock_guard<std::mutex> lock(opening_->mutex);
    if (opening_->stage != Opening::Stage::kNotAsked) return;
    opening_->stage = Opening::Stage::kUnderWay;
  }
  // Loading the module and its libraries reads and relocates some forty
  // files: a moment the window's thread must not spend.
  opener_ = std::thread([opening = opening_, options = std::move(options),
                         ready = std::move(soundFontReady)]() mutable { OpenModule(opening, options, std::move(ready)); });
}

SfxPlayer* SoundModuleHost::Sfx() {
  std::lock_guard<std::mutex> lock(opening_->mutex);
  return opening_->module != nullptr ? &opening_->module->Sfx() : nullptr;
}

MidiEngine* SoundModuleHost::Midi() {
  std::lock_guard<std::mutex> lock(opening_->mutex);
  return opening_->module != nullptr ? &opening_->module->Midi() : nullptr;
}

SoundModule* SoundModuleHost::WaitUntilOpen(std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> lock(opening_->mutex);
  opening_->ended.wait_for(lock, limit, [this] { return opening_->stage != Opening::Stage::kUnderWay; });
  return opening_->module;
}

bool SoundModuleHost::End(std::chrono::steady_clock::time_point deadline) {
  std::unique_lock<std::mutex> lock(opening_->mutex);
  if (!opening_->ended.wait_until(lock, deadline, [this] { return opening_->stage != Opening::Stage::kUnderWay; })) {
    // Still inside dlopen or the module's making: the thread goes on with
    // its own share of the opening's state, to the process's end.
    opener_.detach();
    return false;
  }
  SoundModule* module = opening_->module;
  lock.unlock();
  // What is left of the thread's work is starting the module: moments.
  if (opener_.joinable()) opener_.join();
  ended_ = module == nullptr || module->End(deadline);
  return ended_;
}
