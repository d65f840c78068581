// sound_module_host.cpp: opening the sound module with dlopen, its one look-up, and the calls passed on.
#include "sound_module_host.h"

#include <dlfcn.h>
#include <pthread.h>

#include <QLoggingCategory>

namespace {
// The audio's category: the module has one of the same name.
Q_LOGGING_CATEGORY(hostLog, "wirangga.audio", QtWarningMsg)
}  // namespace

SoundModuleHost::SoundModuleHost(std::string file) : file_(std::move(file)) {}

SoundModuleHost::~SoundModuleHost() {
  if (opener_.joinable()) opener_.join();
  if (ended_) delete module_;
}

void SoundModuleHost::Open(AudioOptions options, std::function<void()> soundFontReady) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (opening_ != Opening::kNotAsked) return;
  opening_ = Opening::kUnderWay;
  // Loading the module and its libraries reads and relocates some forty
  // files: a moment the window's thread must not spend.
  opener_ = std::thread(&SoundModuleHost::OpenModule, this, std::move(options), std::move(soundFontReady));
}

void SoundModuleHost::OpenModule(AudioOptions options, std::function<void()> soundFontReady) {
  pthread_setname_np(pthread_self(), "audio-open");
  SoundModule* module = nullptr;
  // Never closed: the module's threads may outlive the host at the
  // process's end.
  if (void* library = dlopen(file_.c_str(), RTLD_NOW | RTLD_LOCAL)) {
    if (auto make = reinterpret_cast<SoundModuleFactory>(dlsym(library, kSoundModuleFactory))) {
      module = make(options);
    } else {
      qCWarning(hostLog, "the sound module %s has no %s, so the game plays without sound; reinstalling the "
                         "package wirangga mends it.", file_.c_str(), kSoundModuleFactory);
    }
  } else {
    qCWarning(hostLog, "the sound module could not be opened (%s), so the game plays without sound; "
                       "reinstalling the package wirangga mends it.", dlerror());
  }
  if (module != nullptr) module->Start(std::move(soundFontReady));
  {
    std::lock_guard<std::mutex> lock(mutex_);
    module_ = module;
    opening_ = module != nullptr ? Opening::kOpen : Opening::kFailed;
    opened_.notify_all();
  }
  if (module == nullptr && soundFontReady) soundFontReady();
}

SoundModule* SoundModuleHost::WaitUntilOpen(std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> lock(mutex_);
  opened_.wait_for(lock, limit, [this] { return opening_ != Opening::kUnderWay; });
  return module_;
}

bool SoundModuleHost::End(std::chrono::steady_clock::time_point deadline) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (!opened_.wait_until(lock, deadline, [this] { return opening_ != Opening::kUnderWay; })) {
    // Still inside dlopen or the module's making: left to the process's end.
    opener_.detach();
    return false;
  }
  lock.unlock();
  if (opener_.joinable()) opener_.join();
  ended_ = module_ == nullptr || module_->End(deadline);
  return ended_;
}

MidiEngine* SoundModuleHost::Engine() {
  std::unique_lock<std::mutex> lock(mutex_);
  opened_.wait_for(lock, kOpenWait, [this] { return opening_ != Opening::kUnderWay; });
  return module_ != nullptr ? &module_->Midi() : nullptr;
}

void SoundModuleHost::Play(const std::uint8_t* waveImage, std::size_t size) {
  SoundModule* module = nullptr;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    module = module_;
  }
  if (module != nullptr) module->Sfx().Play(waveImage, size);
}

MidiLoader SoundModuleHost::CreateLoader() {
  MidiEngine* engine = Engine();
  return engine ? engine->CreateLoader() : MidiLoader{};
}

MidiPerformance SoundModuleHost::CreatePerformance() {
  MidiEngine* engine = Engine();
  return engine ? engine->CreatePerformance() : MidiPerformance{};
}

bool SoundModuleHost::InitPerformance(MidiPerformance performance) {
  MidiEngine* engine = Engine();
  return engine && engine->InitPerformance(performance);
}

bool SoundModuleHost::SetPort(MidiPerformance performance, int port, int channelGroups) {
  MidiEngine* engine = Engine();
  return engine && engine->SetPort(performance, port, channelGroups);
}

bool SoundModuleHost::SetMasterAutoDownload(MidiPerformance performance, bool on) {
  MidiEngine* engine = Engine();
  return engine && engine->SetMasterAutoDownload(performance, on);
}

bool SoundModuleHost::SetMasterVolume(MidiPerformance performance, std::int32_t volume) {
  MidiEngine* engine = Engine();
  return engine && engine->SetMasterVolume(performance, volume);
}

bool SoundModuleHost::IsPlaying(MidiPerformance performance, MidiSegment segment, MidiSegmentState state) {
  MidiEngine* engine = Engine();
  return engine && engine->IsPlaying(performance, segment, state);
}

bool SoundModuleHost::Stop(MidiPerformance performance, MidiSegment segment, MidiSegmentState state,
                           std::int32_t time, std::int32_t flags) {
  MidiEngine* engine = Engine();
  return engine && engine->Stop(performance, segment, state, time, flags);
}

MidiSegment SoundModuleHost::LoadSegment(MidiLoader loader, const std::string& path) {
  MidiEngine* engine = Engine();
  return engine ? engine->LoadSegment(loader, path) : MidiSegment{};
}

bool SoundModuleHost::SetSearchDirectory(MidiLoader loader, const std::string& folder) {
  MidiEngine* engine = Engine();
  return engine && engine->SetSearchDirectory(loader, folder);
}

bool SoundModuleHost::SetStandardMidiFile(MidiSegment segment) {
  MidiEngine* engine = Engine();
  return engine && engine->SetStandardMidiFile(segment);
}

bool SoundModuleHost::SetStartPoint(MidiSegment segment, std::int32_t start) {
  MidiEngine* engine = Engine();
  return engine && engine->SetStartPoint(segment, start);
}

MidiSegmentState SoundModuleHost::PlaySegment(MidiPerformance performance, MidiSegment segment,
                                              std::int32_t flags, std::int32_t startTime) {
  MidiEngine* engine = Engine();
  return engine ? engine->PlaySegment(performance, segment, flags, startTime) : MidiSegmentState{};
}

// Only what a module made can be released: a handle 0 never waits.
void SoundModuleHost::ReleaseLoader(MidiLoader loader) {
  if (MidiEngine* engine = loader ? Engine() : nullptr) engine->ReleaseLoader(loader);
}

void SoundModuleHost::ReleasePerformance(MidiPerformance performance) {
  if (MidiEngine* engine = performance ? Engine() : nullptr) engine->ReleasePerformance(performance);
}

void SoundModuleHost::ReleaseSegment(MidiSegment segment) {
  if (MidiEngine* engine = segment ? Engine() : nullptr) engine->ReleaseSegment(segment);
}

void SoundModuleHost::ReleaseSegmentState(MidiSegmentState state) {
  if (MidiEngine* engine = state ? Engine() : nullptr) engine->ReleaseSegmentState(state);
}
