// audio_mixer.cpp: the block mix, the lock it never waits for, and the note of the last sound.
#include "audio_mixer.h"

#include <algorithm>

void AudioMixer::AddSource(AudioSource* source) {
  std::lock_guard<std::mutex> lock(mutex_);
  sources_.push_back(source);
}

void AudioMixer::Mix(float* stereo, int frames) {
  std::fill(stereo, stereo + frames * kChannels, 0.0f);
  std::unique_lock<std::mutex> lock(mutex_);
  const bool sounding = MixLocked(stereo, frames);
  lock.unlock();
  Finish(stereo, frames, sounding);
}

void AudioMixer::MixWithoutWaiting(float* stereo, int frames) {
  std::fill(stereo, stereo + frames * kChannels, 0.0f);
  std::unique_lock<std::mutex> lock(mutex_, std::try_to_lock);
  if (!lock.owns_lock()) return;
  const bool sounding = MixLocked(stereo, frames);
  lock.unlock();
  Finish(stereo, frames, sounding);
}

bool AudioMixer::MixLocked(float* stereo, int frames) {
  bool sounding = false;
  for (AudioSource* source : sources_) {
    if (!source->Sounding()) continue;
    sounding = true;
    source->MixInto(stereo, frames);
  }
  return sounding;
}

void AudioMixer::Finish(float* stereo, int frames, bool sounding) {
  if (!sounding) return;
  NoteSound();
  // A loud chord under a gong must not wrap or distort past full scale.
  for (float* sample = stereo; sample != stereo + frames * kChannels; ++sample) {
    *sample = std::clamp(*sample, -1.0f, 1.0f);
  }
}

bool AudioMixer::Sounding() {
  std::lock_guard<std::mutex> lock(mutex_);
  return std::any_of(sources_.begin(), sources_.end(), [](const AudioSource* s) { return s->Sounding(); });
}

AudioMixer::Clock::time_point AudioMixer::LastSound() const {
  return Clock::time_point(Clock::duration(lastSound_.load()));
}

void AudioMixer::NoteSound() { lastSound_.store(now_().time_since_epoch().count()); }

void AudioMixer::Wake() {
  NoteSound();
  if (AudioWaker* waker = waker_.load()) waker->Wake();
}
