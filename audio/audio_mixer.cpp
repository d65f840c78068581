// audio_mixer.cpp: the block mix and its limiter, the lock it never waits for, and the note of the last sound.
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
  if (sounding) NoteSound();
}

void AudioMixer::MixWithoutWaiting(float* stereo, int frames) {
  std::fill(stereo, stereo + frames * kChannels, 0.0f);
  std::unique_lock<std::mutex> lock(mutex_, std::try_to_lock);
  if (!lock.owns_lock()) return;
  const bool sounding = MixLocked(stereo, frames);
  lock.unlock();
  if (sounding) NoteSound();
}

bool AudioMixer::MixLocked(float* stereo, int frames) {
  bool sounding = false;
  for (AudioSource* source : sources_) {
    if (!source->Sounding()) continue;
    sounding = true;
    source->MixInto(stereo, frames);
  }
  // A loud chord under a gong must neither clip nor crackle: the limiter
  // takes the sum's peaks down before they reach full scale. After a
  // silence it starts afresh.
  if (sounding) {
    limiter_.Process(stereo, frames);
  } else {
    limiter_.Reset();
  }
  return sounding;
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
