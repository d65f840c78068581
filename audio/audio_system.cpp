// audio_system.cpp: puts the mixer, the effect voice, the synthesizer and the device together, and ends them within a limit.
#include "audio_system.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "audio_log.h"
#include "clip_store.h"
#include "sdl_audio_output.h"
#include "soundfont_places.h"

namespace {

using Clock = std::chrono::steady_clock;

std::atomic<bool> leftRunning{false};

}  // namespace

// Members go in the reverse order of their end: the device stops pulling
// first, then the sources go, the mixer last.
struct AudioSystem::Impl {
  explicit Impl(const AudioOptions& options)
      : options(options),
        voice(mixer),
        synth(mixer, options.soundFontPlaces.empty() ? SoundFontPlaces() : options.soundFontPlaces, false) {}
  ~Impl() {
    if (warmUp.joinable()) warmUp.join();
  }

  // Called on one thread, the one that made the system.
  void Start(std::function<void()> soundFontReady) {
    if (started) {
      synth.StartLoading(std::move(soundFontReady));
      return;
    }
    started = true;
    if (options.openDevice) output.emplace(mixer, options.driver, options.periodFrames);
    synth.StartLoading(std::move(soundFontReady));
    // The program's own clips are decoded before they are first asked for.
    warmUp = std::thread([this] {
      for (int id = 1; id <= 6; ++id) {
        const std::vector<std::uint8_t> clip = FindClip("sounds", id);
        voice.Prepare(clip.data(), clip.size());
      }
      std::lock_guard<std::mutex> lock(warmUpMutex);
      warmedUp = true;
      warmUpDone.notify_all();
    });
  }

  // Asks every thread to end and waits for them until the deadline; true
  // when all have.
  bool End(Clock::time_point deadline) {
    if (output) output->Quit();
    bool ended = !output || output->WaitFinished(deadline);
    ended = synth.WaitLoadFinished(deadline) && ended;
    std::unique_lock<std::mutex> lock(warmUpMutex);
    return warmUpDone.wait_until(lock, deadline, [this] { return warmedUp || !warmUp.joinable(); }) && ended;
  }

  const AudioOptions options;
  bool started = false;
  AudioMixer mixer;
  SfxVoice voice;
  FluidMidiEngine synth;
  std::optional<SdlAudioOutput> output;
  std::thread warmUp;
  std::mutex warmUpMutex;
  std::condition_variable warmUpDone;
  bool warmedUp = false;
};

AudioSystem::AudioSystem() : AudioSystem(AudioOptions{}) {}
AudioSystem::AudioSystem(AudioOptions options) {
  const bool now = !options.deferStart;
  impl_ = std::make_unique<Impl>(options);
  if (now) impl_->Start({});
}

AudioSystem::~AudioSystem() {
  if (impl_->End(Clock::now() + impl_->options.endWithin)) return;
  // Left running, and kept reachable, so the threads still at work find
  // everything they use; the process's end takes them with it.
  // Never destroyed, not even by the process's own end.
  static auto* const leftBehind = new std::vector<Impl*>;
  leftBehind->push_back(impl_.release());
  leftRunning = true;
  NoteAudioError("the audio was still busy at its end and was left to the end of the process");
}

void AudioSystem::Start(std::function<void()> soundFontReady) { impl_->Start(std::move(soundFontReady)); }

SfxPlayer& AudioSystem::Sfx() { return impl_->voice; }
MidiEngine& AudioSystem::Midi() { return impl_->synth; }
AudioMixer& AudioSystem::Mixer() { return impl_->mixer; }
SfxVoice& AudioSystem::Voice() { return impl_->voice; }
FluidMidiEngine& AudioSystem::Synth() { return impl_->synth; }
bool AudioSystem::WaitUntilClipsReady(std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> lock(impl_->warmUpMutex);
  return impl_->warmUpDone.wait_for(lock, limit, [this] { return impl_->warmedUp; });
}
bool AudioSystem::WaitForDevice() { return impl_->output && impl_->output->OpenNow(std::chrono::seconds(5)); }
bool AudioSystem::DeviceOpen() { return impl_->output && impl_->output->IsOpen(); }
std::chrono::microseconds AudioSystem::LastDeviceOpening() {
  return impl_->output ? impl_->output->LastOpening() : std::chrono::microseconds{0};
}
std::chrono::microseconds AudioSystem::LastDeviceClosing() {
  return impl_->output ? impl_->output->LastClosing() : std::chrono::microseconds{0};
}
bool AudioSystem::LeftRunning() { return leftRunning.load(); }
