// audio_mixer.h: mixes the program's sound sources into blocks of float stereo at 44100 Hz, under one lock, and keeps the sum's peaks under full scale.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "audio_clock.h"
#include "peak_limiter.h"

// One sound source of the mixer. MixInto adds its next frames to an
// interleaved stereo block; Sounding tells whether it has anything left to
// play. The mixer calls both with its lock held.
class AudioSource {
public:
  virtual ~AudioSource() = default;
  virtual void MixInto(float* stereo, int frames) = 0;
  virtual bool Sounding() const = 0;
};

// Told when a source starts to sound, so a device that rests can open.
class AudioWaker {
public:
  virtual ~AudioWaker() = default;
  virtual void Wake() = 0;
};

// The device's callback pulls blocks through Mix; tests pull them the same
// way without a device. The lock is what Mix holds while it mixes: whoever
// changes what a source plays takes a Guard first, and only for a moment
// (no disk, no rendering), and calls Wake once it has let go.
class AudioMixer {
public:
  static constexpr int kRate = 44100;
  static constexpr int kChannels = 2;
  using Clock = std::chrono::steady_clock;

  explicit AudioMixer(std::function<Clock::time_point()> now = Clock::now) : now_(std::move(now)) {}

  // Sources are mixed in the order they were added and must outlive the mixer's use.
  void AddSource(AudioSource* source);

  // Fills `frames` interleaved stereo frames, their true peak held under
  // PeakLimiter::kCeiling, waiting for the lock: for pullers that have time
  // (tests, benches).
  void Mix(float* stereo, int frames);
  // The same for the device's callback, which never waits: while a Guard
  // holds the lock this block is silence (the holder is swapping a clip or
  // a tune, a moment where the sound changes anyway).
  void MixWithoutWaiting(float* stereo, int frames);

  // Whether any source has something left to play, and when a block last
  // had (or a source last woke the device).
  bool Sounding();
  Clock::time_point LastSound() const;

  // A source has started to sound: the device, if it rests, opens.
  void Wake();
  void SetWaker(AudioWaker* waker) { waker_.store(waker); }

  class Guard {
  public:
    explicit Guard(AudioMixer& mixer) : lock_(mixer.mutex_) {}

  private:
    std::lock_guard<std::mutex> lock_;
  };

private:
  // With the lock held; true when a source sounded.
  bool MixLocked(float* stereo, int frames);
  void NoteSound();

  const std::function<Clock::time_point()> now_;
  std::mutex mutex_;
  std::vector<AudioSource*> sources_;
  // Under the lock too: its gain carries from one block to the next.
  PeakLimiter limiter_{kRate};
  std::atomic<AudioWaker*> waker_{nullptr};
  std::atomic<Clock::rep> lastSound_{0};
};
