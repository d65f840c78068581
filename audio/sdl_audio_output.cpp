// sdl_audio_output.cpp: the keeper thread that opens and closes the SDL device, and the callback.
#include "sdl_audio_output.h"

#include "audio_libraries.h"
#include "audio_log.h"

namespace {

using Clock = std::chrono::steady_clock;

// After a device that would not open, the next try waits this long: each
// try brings SDL's audio up and down, which costs more than it is worth
// many times a second on a machine without sound.
constexpr std::chrono::seconds kRetryAfter{5};

const AudioLibraries& Lib() { return *OpenAudioLibraries(); }

}  // namespace

SdlAudioOutput::SdlAudioOutput(AudioMixer& mixer, std::string driver, int periodFrames)
    : mixer_(mixer), driver_(std::move(driver)), periodFrames_(periodFrames) {
  keeper_ = std::thread(&SdlAudioOutput::Keep, this);
  mixer_.SetWaker(this);
}

SdlAudioOutput::~SdlAudioOutput() {
  mixer_.SetWaker(nullptr);
  Quit();
  keeper_.join();
}

void SdlAudioOutput::Wake() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (device_ != 0 || wanted_) return;
  wanted_ = true;
  wokenAt_ = Clock::now();
  changed_.notify_all();
}

bool SdlAudioOutput::OpenNow(std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> lock(mutex_);
  // Asked for outright, the device is tried again even soon after a failure.
  failedAt_ = {};
  if (device_ == 0 && !wanted_) {
    wanted_ = true;
    wokenAt_ = Clock::now();
    changed_.notify_all();
  }
  changed_.wait_for(lock, limit, [this] { return device_ != 0 || !wanted_ || finished_; });
  return device_ != 0;
}

bool SdlAudioOutput::IsOpen() {
  std::lock_guard<std::mutex> lock(mutex_);
  return device_ != 0;
}

std::chrono::microseconds SdlAudioOutput::LastOpening() {
  std::lock_guard<std::mutex> lock(mutex_);
  return lastOpening_;
}

std::chrono::microseconds SdlAudioOutput::LastClosing() {
  std::lock_guard<std::mutex> lock(mutex_);
  return lastClosing_;
}

void SdlAudioOutput::Quit() {
  std::lock_guard<std::mutex> lock(mutex_);
  quit_ = true;
  changed_.notify_all();
}

bool SdlAudioOutput::WaitFinished(Clock::time_point deadline) {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_until(lock, deadline, [this] { return finished_; });
}

void SdlAudioOutput::Keep() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!quit_) {
    if (device_ == 0) {
      // Resting: nothing wakes this thread but a sound or the end.
      changed_.wait(lock, [this] { return quit_ || wanted_; });
      if (quit_) break;
      if (failedAt_ != Clock::time_point{} && Clock::now() - failedAt_ < kRetryAfter) {
        wanted_ = false;
        changed_.notify_all();
        continue;
      }
      lock.unlock();
      OpenDevice();
      lock.lock();
      wanted_ = false;
      changed_.notify_all();
      continue;
    }
    // Open: the device's own thread wakes every period anyway; this one
    // looks at the silence a few times a second.
    changed_.wait_for(lock, kRestAfter / 3, [this] { return quit_; });
    if (quit_) break;
    lock.unlock();
    const bool rest = !mixer_.Sounding() && Clock::now() - mixer_.LastSound() >= kRestAfter;
    if (rest) CloseDevice();
    // A sound that started while the device was closing woke nobody.
    const bool again = rest && mixer_.Sounding();
    lock.lock();
    if (again) {
      wanted_ = true;
      wokenAt_ = Clock::now();
    }
  }
  lock.unlock();
  CloseDevice();
  lock.lock();
  finished_ = true;
  changed_.notify_all();
}

void SdlAudioOutput::OpenDevice() {
  const AudioLibraries& lib = Lib();
  if (!lib.sdl) {
    std::lock_guard<std::mutex> lock(mutex_);
    failedAt_ = Clock::now();
    return;
  }
  SdlStateLock sdlLock(SdlStateLock::kAlone);
  if (!driver_.empty()) lib.SDL_SetHint(SDL_HINT_AUDIODRIVER, driver_.c_str());
  lib.SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Wirangga");
  // The audio subsystem brings SDL's events with it, which would otherwise
  // catch SIGINT and SIGTERM and turn them into events nobody reads: the
  // program could then not be interrupted or terminated.
  lib.SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  std::uint32_t device = 0;
  const bool up = lib.SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (up) {
    SDL_AudioSpec want{};
    want.freq = AudioMixer::kRate;
    want.format = AUDIO_F32SYS;
    want.channels = AudioMixer::kChannels;
    want.samples = static_cast<Uint16>(periodFrames_);
    want.callback = &SdlAudioOutput::Callback;
    want.userdata = this;
    // SDL converts to whatever the device takes, so the mixer always sees its own format.
    device = lib.SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  }
  if (device == 0) {
    NoteAudioError(std::string("no audio device: ") + lib.SDL_GetError());
    // Quitting the subsystem ends the device search SDL's backends keep up.
    if (up) lib.SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sdlLock.Release();
    std::lock_guard<std::mutex> lock(mutex_);
    failedAt_ = Clock::now();
    return;
  }
  lib.SDL_PauseAudioDevice(device, 0);
  sdlLock.Release();
  std::lock_guard<std::mutex> lock(mutex_);
  device_ = device;
  failedAt_ = {};
  lastOpening_ = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - wokenAt_);
}

void SdlAudioOutput::CloseDevice() {
  std::uint32_t device = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    std::swap(device, device_);
  }
  if (device == 0) return;
  const Clock::time_point start = Clock::now();
  // Closing waits for a callback that is running (which never waits
  // itself); none starts afterwards.
  {
    SdlStateLock sdlLock(SdlStateLock::kAlone);
    Lib().SDL_CloseAudioDevice(device);
    Lib().SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  std::lock_guard<std::mutex> lock(mutex_);
  lastClosing_ = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
}

void SdlAudioOutput::Callback(void* self, std::uint8_t* stream, int bytes) {
  auto* output = static_cast<SdlAudioOutput*>(self);
  const int frames = bytes / static_cast<int>(sizeof(float) * AudioMixer::kChannels);
  output->mixer_.MixWithoutWaiting(reinterpret_cast<float*>(stream), frames);
}
