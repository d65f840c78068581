// peak_limiter.cpp: the peak estimate between samples, and the gain that reaches each peak's level in time.
#include "peak_limiter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// A gain this close to one is one: the release ends, and the blocks after
// it come out unchanged again (the step is a thousandth of a decibel).
constexpr float kUnityGap = 1e-4f;

// The interpolation's window reaches half a sample past its outer taps.
constexpr double kWindowReach = PeakLimiter::kFuture + 0.5;

// 1 / (d + 1) for the look-ahead's distances d.
constexpr std::array<float, PeakLimiter::kAttackFrames + 1> Reciprocals() {
  std::array<float, PeakLimiter::kAttackFrames + 1> out{};
  for (int d = 0; d <= PeakLimiter::kAttackFrames; ++d) out[static_cast<std::size_t>(d)] = 1.0f / static_cast<float>(d + 1);
  return out;
}
constexpr auto kReciprocal = Reciprocals();

}  // namespace

PeakLimiter::PeakLimiter(int rate)
    : releaseStep_(static_cast<float>(1.0 - std::exp(-1.0 / (kReleaseSeconds * rate)))) {
  // A windowed sinc at the points a quarter, a half and three quarters of
  // the way between two samples, each phase scaled to pass a constant whole.
  for (int phase = 1; phase < kPhases; ++phase) {
    auto& taps = taps_[static_cast<std::size_t>(phase - 1)];
    double sum = 0;
    for (int q = -kPast; q <= kFuture; ++q) {
      const double x = double(phase) / kPhases - q;
      const double sinc = std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
      const double window = 0.5 * (1 + std::cos(std::numbers::pi * x / kWindowReach));
      taps[static_cast<std::size_t>(q + kPast)] = static_cast<float>(sinc * window);
      sum += sinc * window;
    }
    float magnitude = 0;
    for (float& tap : taps) {
      tap = static_cast<float>(tap / sum);
      magnitude += std::abs(tap);
    }
    overshoot_ = std::max(overshoot_, magnitude);
  }
}

void PeakLimiter::Reset() {
  gain_ = 1.0f;
  holdLeft_ = 0;
  history_.fill(0.0f);
}

void PeakLimiter::Process(float* stereo, int frames) {
  for (int done = 0; done < frames; done += kChunk) {
    ProcessChunk(stereo + 2 * done, std::min(kChunk, frames - done));
  }
}

void PeakLimiter::ProcessChunk(float* stereo, int frames) {
  if (frames <= 0) return;
  const bool resting = gain_ == 1.0f && holdLeft_ == 0;
  float loudest = 0;
  for (float sample : history_) loudest = std::max(loudest, std::abs(sample));
  for (int i = 0; i < 2 * frames; ++i) loudest = std::max(loudest, std::abs(stereo[i]));
  // No estimate between samples can reach the ceiling and the gain is
  // whole: the chunk passes as it is.
  const bool untouched = resting && loudest * overshoot_ <= kCeiling;

  // What the next chunk's first estimates read behind them: this chunk's
  // last frames as they came in, before any gain.
  const int keep = std::min(frames, kHistory);
  std::array<float, 2 * kHistory> next;
  std::copy(history_.begin() + 2 * keep, history_.end(), next.begin());
  std::copy(stereo + 2 * (frames - keep), stereo + 2 * frames, next.end() - 2 * keep);

  if (!untouched) {
    EstimatePeaks(stereo, frames);
    for (int n = 0; n < frames; ++n) {
      float gain = gain_;
      if (holdLeft_ > 0) {
        --holdLeft_;
      } else {
        gain += (1.0f - gain) * releaseStep_;
        if (1.0f - gain < kUnityGap) gain = 1.0f;
      }
      // A straight line from the gain now to each coming peak's level,
      // arriving on it: the steepest is the one to follow. (At k == n the
      // line is that frame's own level, so no frame passes its ceiling.)
      bool lowered = false;
      const int last = std::min(frames - 1, n + kAttackFrames);
      for (int k = n; k <= last; ++k) {
        const float allowed = allowed_[static_cast<std::size_t>(k)];
        if (allowed >= gain) continue;
        const float line = gain_ + (allowed - gain_) * kReciprocal[static_cast<std::size_t>(k - n)];
        if (line < gain) {
          gain = line;
          lowered = true;
        }
      }
      if (lowered) holdLeft_ = kHoldFrames;
      gain_ = gain;
      stereo[2 * n] *= gain;
      stereo[2 * n + 1] *= gain;
    }
  }
  history_ = next;
}

void PeakLimiter::EstimatePeaks(const float* stereo, int frames) {
  std::fill(allowed_.begin(), allowed_.begin() + frames, 0.0f);  // peaks, until the end
  for (int channel = 0; channel < 2; ++channel) {
    for (int i = 0; i < kHistory; ++i) line_[static_cast<std::size_t>(i)] = history_[static_cast<std::size_t>(2 * i + channel)];
    for (int n = 0; n < frames; ++n) {
      const float sample = stereo[2 * n + channel];
      line_[static_cast<std::size_t>(kHistory + n)] = sample;
      float& peak = allowed_[static_cast<std::size_t>(n)];
      peak = std::max(peak, std::abs(sample));
    }
    const float held = stereo[2 * (frames - 1) + channel];
    for (int i = 0; i < kFuture; ++i) line_[static_cast<std::size_t>(kHistory + frames + i)] = held;

    // The gap between frame m and m + 1, from the one behind the chunk on;
    // its estimate counts for the frames on both sides.
    for (int m = -1; m < frames; ++m) {
      const float* around = line_.data() + kHistory + m - kPast;
      float swing = 0;
      for (const auto& taps : taps_) {
        float value = 0;
        for (int q = 0; q < kTaps; ++q) value += taps[static_cast<std::size_t>(q)] * around[q];
        swing = std::max(swing, std::abs(value));
      }
      if (m >= 0) allowed_[static_cast<std::size_t>(m)] = std::max(allowed_[static_cast<std::size_t>(m)], swing);
      if (m + 1 < frames) allowed_[static_cast<std::size_t>(m + 1)] = std::max(allowed_[static_cast<std::size_t>(m + 1)], swing);
    }
  }
  for (int n = 0; n < frames; ++n) {
    float& value = allowed_[static_cast<std::size_t>(n)];
    value = value > kCeiling ? kCeiling / value : 1.0f;
  }
}
