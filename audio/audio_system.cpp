// audio_system.cpp: puts the mixer, the worker, the effect voice, the synthesizer and the device together, and ends them within a limit.
#include "audio_system.h"

#include <optional>
#include <vector>

#include "audio_log.h"
#include "audio_worker.h"
#include "sdl_audio_output.h"
#include "soundfont_places.h"

namespace {
using Clock = std::chrono::steady_clock;
}  // namespace

// Members go in the reverse order of their end: the device stops pulling
// first, then the sources go, the worker and the mixer last.
struct AudioSystem::Impl {
  explicit Impl(AudioOptions options)
      : options(std::move(options)),
        mixer(this->options.clock.now),
        voice(mixer),
        synth(mixer, worker, this->options.soundFontPlaces.empty() ? SoundFontPlaces() : this->options.soundFontPlaces),
        midi(synth) {}

  // Called on one thread, the one that made the system.
  void Start(std::function<void()> soundFontReady) {
    const bool first = !started;
    started = true;
    if (first && options.openDevice) output.emplace(mixer, options.driver, options.periodFrames, options.clock);
    synth.StartLoading(std::move(soundFontReady));
    if (!first || !options.clipImage) return;
    // The clips are decoded before they are first asked for, so that a
    // request in the middle of a move only swaps one in.
    worker.Post([this] {
      std::vector<std::vector<std::uint8_t>> images;
      for (int id = 1; id <= 6; ++id) images.push_back(options.clipImage(id));
      voice.Prepare(images);
    });
  }

  bool End(Clock::time_point deadline) {
    if (output) output->Quit();
    worker.Quit();
    bool ended = !output || output->WaitFinished(deadline);
    return worker.WaitUntilIdle(deadline) && ended;
  }

  const AudioOptions options;
  bool started = false;
  AudioMixer mixer;
  AudioWorker worker;
  SfxVoice voice;
  FluidSynthesizer synth;
  FluidMidiEngine midi;
  std::optional<SdlAudioOutput> output;
};

AudioSystem::AudioSystem(AudioOptions options) {
  RouteSoundLibraryMessages();
  const bool now = !options.deferStart;
  impl_ = std::make_unique<Impl>(std::move(options));
  if (now) impl_->Start({});
}

AudioSystem::~AudioSystem() {
  if (End(Clock::now() + impl_->options.endWithin)) return;
  // Left running, and kept reachable, so the threads still at work find
  // everything they use; the process's end takes them with it.
  static auto* const leftBehind = new std::vector<Impl*>;
  leftBehind->push_back(impl_.release());
  qCDebug(audioLog, "the audio was still busy at its end and was left to the end of the process");
}

void AudioSystem::Start(std::function<void()> soundFontReady) { impl_->Start(std::move(soundFontReady)); }
bool AudioSystem::End(Clock::time_point deadline) { return impl_->End(deadline); }

SfxPlayer& AudioSystem::Sfx() { return impl_->voice; }
MidiEngine& AudioSystem::Midi() { return impl_->midi; }
AudioMixer& AudioSystem::Mixer() { return impl_->mixer; }
SfxVoice& AudioSystem::Voice() { return impl_->voice; }
FluidSynthesizer& AudioSystem::Synth() { return impl_->synth; }

bool AudioSystem::WaitUntilClipsReady(std::chrono::milliseconds limit) {
  return impl_->worker.WaitUntilIdle(Clock::now() + limit) && impl_->voice.Prepared();
}

bool AudioSystem::WaitForDevice() { return impl_->output && impl_->output->OpenNow(std::chrono::seconds(5)); }
bool AudioSystem::DeviceOpen() { return impl_->output && impl_->output->IsOpen(); }
std::chrono::microseconds AudioSystem::LastDeviceOpening() {
  return impl_->output ? impl_->output->LastOpening() : std::chrono::microseconds{0};
}
std::chrono::microseconds AudioSystem::LastDeviceClosing() {
  return impl_->output ? impl_->output->LastClosing() : std::chrono::microseconds{0};
}
