// sdl_audio_output.cpp: the keeper thread that opens and closes the SDL device, and the callback.
#include "sdl_audio_output.h"

#include <SDL.h>
#include <pthread.h>

#include <algorithm>

#include "audio_log.h"

namespace {

// SDL's audio set-up is process-wide and not safe against itself on two
// threads: the keepers of two outputs (a test's, and one an earlier test
// left running at its end) take turns here. A program has one output, so
// it never waits. Never destroyed: a keeper left running at the process's
// end may still take it.
std::mutex& SdlAudioMutex() {
  static auto* const mutex = new std::mutex;
  return *mutex;
}

using Clock = std::chrono::steady_clock;

// After a device that would not open, the next try waits this long: each
// try brings SDL's audio up and down, which costs more than it is worth
// many times a second on a machine without sound.
constexpr std::chrono::seconds kRetryAfter{5};

}  // namespace

SdlAudioOutput::SdlAudioOutput(AudioMixer& mixer, std::string driver, int periodFrames, AudioClock clock)
    : mixer_(mixer), driver_(std::move(driver)), periodFrames_(periodFrames), clock_(std::move(clock)) {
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
  if (state_ != DeviceState::kResting) return;
  state_ = DeviceState::kOpening;
  wokenAt_ = Clock::now();
  changed_.notify_all();
}

bool SdlAudioOutput::OpenNow(std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> lock(mutex_);
  // Asked for outright, the device is tried again even soon after a failure.
  failedAt_ = {};
  if (state_ == DeviceState::kResting) {
    state_ = DeviceState::kOpening;
    wokenAt_ = Clock::now();
    changed_.notify_all();
  }
  changed_.wait_for(lock, limit, [this] { return state_ != DeviceState::kOpening; });
  return state_ == DeviceState::kOpen;
}

bool SdlAudioOutput::IsOpen() {
  std::lock_guard<std::mutex> lock(mutex_);
  return state_ == DeviceState::kOpen;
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
  return changed_.wait_until(lock, deadline, [this] { return state_ == DeviceState::kFinished; });
}

void SdlAudioOutput::Keep() {
  pthread_setname_np(pthread_self(), "audio-device");
  std::unique_lock<std::mutex> lock(mutex_);
  while (!quit_) {
    switch (state_) {
      case DeviceState::kResting:
        // Nothing wakes this thread but a sound or the end.
        changed_.wait(lock, [this] { return quit_ || state_ != DeviceState::kResting; });
        break;
      case DeviceState::kOpening:
        if (failedAt_ != Clock::time_point{} && clock_.now() - failedAt_ < kRetryAfter) {
          state_ = DeviceState::kResting;
        } else {
          lock.unlock();
          const bool open = OpenDevice();
          lock.lock();
          state_ = open ? DeviceState::kOpen : DeviceState::kResting;
        }
        changed_.notify_all();
        break;
      case DeviceState::kOpen: {
        // The device's own thread wakes every period anyway; this one looks
        // at the silence now and then.
        changed_.wait_for(lock, clock_.restCheckEvery, [this] { return quit_; });
        if (quit_) break;
        lock.unlock();
        // The silence counts from the last sound, or from the opening if the
        // device was asked for outright before anything sounded.
        const bool rest =
            !mixer_.Sounding() && clock_.now() - std::max(mixer_.LastSound(), openedAt_) >= kRestAfter;
        if (rest) CloseDevice();
        // A sound that started between the look and the closing woke nobody.
        const bool again = rest && mixer_.Sounding();
        lock.lock();
        if (rest) state_ = DeviceState::kResting;
        if (again && state_ == DeviceState::kResting) {
          state_ = DeviceState::kOpening;
          wokenAt_ = Clock::now();
        }
        break;
      }
      case DeviceState::kFinished:
        break;
    }
  }
  lock.unlock();
  CloseDevice();
  lock.lock();
  state_ = DeviceState::kFinished;
  changed_.notify_all();
}

bool SdlAudioOutput::OpenDevice() {
  std::unique_lock<std::mutex> sdlLock(SdlAudioMutex());
  if (!driver_.empty()) SDL_SetHint(SDL_HINT_AUDIODRIVER, driver_.c_str());
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Wirangga");
  // The audio subsystem brings SDL's events with it, which would otherwise
  // catch SIGINT and SIGTERM and turn them into events nobody reads: the
  // program could then not be interrupted or terminated.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  std::uint32_t device = 0;
  const bool up = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (up) {
    SDL_AudioSpec want{};
    want.freq = AudioMixer::kRate;
    want.format = AUDIO_F32SYS;
    want.channels = AudioMixer::kChannels;
    want.samples = static_cast<Uint16>(periodFrames_);
    want.callback = &SdlAudioOutput::Callback;
    want.userdata = this;
    // SDL converts to whatever the device takes, so the mixer always sees its own format.
    device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  }
  if (device == 0) {
    WarnOnce("device", std::string("no sound device could be opened (") + SDL_GetError() +
                           "), so the game plays without sound; a running sound server (PipeWire or "
                           "PulseAudio) or a free sound card mends it.");
    // Quitting the subsystem ends the device search SDL's backends keep up.
    if (up) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sdlLock.unlock();
    std::lock_guard<std::mutex> lock(mutex_);
    failedAt_ = clock_.now();
    return false;
  }
  SDL_PauseAudioDevice(device, 0);
  sdlLock.unlock();
  std::lock_guard<std::mutex> lock(mutex_);
  device_ = device;
  failedAt_ = {};
  openedAt_ = clock_.now();
  lastOpening_ = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - wokenAt_);
  return true;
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
    std::lock_guard<std::mutex> sdlLock(SdlAudioMutex());
    SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  std::lock_guard<std::mutex> lock(mutex_);
  lastClosing_ = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
}

void SdlAudioOutput::Callback(void* self, std::uint8_t* stream, int bytes) {
  auto* output = static_cast<SdlAudioOutput*>(self);
  const int frames = bytes / static_cast<int>(sizeof(float) * AudioMixer::kChannels);
  output->mixer_.MixWithoutWaiting(reinterpret_cast<float*>(stream), frames);
}
