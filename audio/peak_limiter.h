// peak_limiter.h: the mix's last stage: turns the gain down smoothly just before a peak, so the sum never clips.
#pragma once

#include <array>

// A clip over the music can sum past full scale. A clamp there squares the
// wave off and crackles; this stage instead lowers the gain over a moment
// before the peak and lets it back up after it, so the true peak (the
// swing of the wave between samples too, as a converter rebuilds it) stays
// at or below kCeiling, and the mix keeps its loudness, since only peaks
// are touched.
//
// It looks ahead within the block it is given and adds no delay: a clip
// still starts with the next block, a stopped tune is silent from it, and
// at full gain a block whose estimate stays under the ceiling comes out bit
// for bit. (What it cannot see is the block to come: near a block's end
// the estimate takes the last frame as held, hence the ceiling's margin.)
//
// Made for the device's callback: no allocation, no lock, no clock, the
// same output for the same input. Not thread-safe; the mixer runs it under
// its lock.
class PeakLimiter {
public:
  // -1.5 dBTP: half a decibel under the -1 dBTP that the mix must keep, for
  // what the estimate misses at the end of a block.
  static constexpr float kCeiling = 0.8414f;
  // At 44100 Hz, the gain reaches a peak's level over 1.5 ms, holds 10 ms
  // (a period of a 100 Hz tone, so that it does not ripple with a low wave)
  // and comes back with a time constant of 60 ms.
  static constexpr int kAttackFrames = 64;
  static constexpr int kHoldFrames = 441;
  static constexpr double kReleaseSeconds = 0.060;

  explicit PeakLimiter(int rate);

  // Limits interleaved stereo in place.
  void Process(float* stereo, int frames);
  // Silence came between: the next sound starts at full gain.
  void Reset();

  // Frames of the interpolation's reach: how many samples before and after
  // a gap between two samples its estimate reads.
  static constexpr int kPast = 5;
  static constexpr int kFuture = 6;
  static constexpr int kPhases = 4;
  static constexpr int kTaps = kPast + kFuture + 1;

private:
  // Blocks longer than this are limited in pieces of it, so the scratch
  // space is fixed.
  static constexpr int kChunk = 1024;

  void ProcessChunk(float* stereo, int frames);
  // Each frame's peak, between samples included, turned into the gain it
  // allows, into allowed_.
  void EstimatePeaks(const float* stereo, int frames);

  // The estimate between the last frame before a chunk and its first reads
  // kPast frames before that last one.
  static constexpr int kHistory = kPast + 1;

  const float releaseStep_;
  float gain_ = 1.0f;
  int holdLeft_ = 0;
  // The interpolation's taps for the three points between two samples.
  std::array<std::array<float, kTaps>, kPhases - 1> taps_{};
  // The largest sum of a phase's taps' magnitudes: how far the estimate
  // can rise above the samples' own peak.
  float overshoot_ = 1.0f;
  // The last kHistory frames of the chunk before, as they came in, interleaved.
  std::array<float, 2 * kHistory> history_{};
  // Scratch: one channel of a chunk with the history before it and its last
  // frame held after it (the frames to come are not known yet); then the
  // gain each frame allows.
  std::array<float, kHistory + kChunk + kFuture> line_{};
  std::array<float, kChunk> allowed_{};
};
