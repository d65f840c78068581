// loudness_meter.h: a loudness and true-peak meter after ITU-R BS.1770-4 for interleaved float stereo, for the tests and the benches.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>
#include <vector>

namespace loudness {

inline double Decibels(double linear) { return 20 * std::log10(linear); }

// One second-order section, direct form I, in double precision.
struct Biquad {
  std::array<double, 3> b{};
  std::array<double, 3> a{};  // a[0] == 1
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

  double Next(double x) {
    const double y = b[0] * x + b[1] * x1 + b[2] * x2 - a[1] * y1 - a[2] * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

// The K-weighting's two stages (a high shelf for the head, then a high
// pass), from their analogue shapes at any rate; at 48 kHz these give the
// recommendation's tabled coefficients.
inline std::array<Biquad, 2> KWeighting(double rate) {
  std::array<Biquad, 2> out;
  {
    const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
    const double k = std::tan(std::numbers::pi * f0 / rate);
    const double vh = std::pow(10.0, gainDb / 20);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1 + k / q + k * k;
    out[0].b = {(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0};
    out[0].a = {1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
  }
  {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(std::numbers::pi * f0 / rate);
    const double a0 = 1 + k / q + k * k;
    out[1].b = {1, -2, 1};
    out[1].a = {1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
  }
  return out;
}

// The K-weighted power of each frame, both channels summed (each weighs 1).
inline std::vector<double> KWeightedPower(const std::vector<float>& stereo, int rate) {
  const std::size_t frames = stereo.size() / 2;
  std::vector<double> power(frames, 0.0);
  for (std::size_t channel = 0; channel < 2; ++channel) {
    std::array<Biquad, 2> filter = KWeighting(rate);
    for (std::size_t i = 0; i < frames; ++i) {
      const double z = filter[1].Next(filter[0].Next(stereo[2 * i + channel]));
      power[i] += z * z;
    }
  }
  return power;
}

inline double PowerToLufs(double power) { return -0.691 + 10 * std::log10(power); }

// Integrated loudness in LUFS: 400 ms blocks every 100 ms, gated first at
// -70 LUFS, then at 10 LU under the loudness of the blocks left. -inf when
// no block passes.
inline double IntegratedLufs(const std::vector<float>& stereo, int rate) {
  const std::vector<double> power = KWeightedPower(stereo, rate);
  const std::size_t step = static_cast<std::size_t>(rate) / 10;
  std::vector<double> steps;
  for (std::size_t at = 0; at + step <= power.size(); at += step) {
    double sum = 0;
    for (std::size_t i = at; i < at + step; ++i) sum += power[i];
    steps.push_back(sum);
  }
  std::vector<double> blocks;
  for (std::size_t j = 0; j + 4 <= steps.size(); ++j) {
    blocks.push_back((steps[j] + steps[j + 1] + steps[j + 2] + steps[j + 3]) / (4.0 * step));
  }
  auto gatedMean = [&](double floorLufs) {
    double sum = 0;
    int count = 0;
    for (double block : blocks) {
      if (block > 0 && PowerToLufs(block) > floorLufs) {
        sum += block;
        ++count;
      }
    }
    return count == 0 ? 0.0 : sum / count;
  };
  const double absolute = gatedMean(-70.0);
  if (absolute == 0) return -std::numeric_limits<double>::infinity();
  const double relative = gatedMean(PowerToLufs(absolute) - 10.0);
  return PowerToLufs(relative);
}

// The highest magnitude of either channel, samples and the points a
// quarter, a half and three quarters between them, found by four-times
// oversampling through a 49-tap Hann-windowed sinc (each phase scaled to
// pass a constant whole). Outside the signal is silence.
inline double TruePeak(const std::vector<float>& stereo) {
  constexpr int kReach = 6;  // samples on each side of a point
  std::array<std::array<double, 2 * kReach>, 3> taps{};
  for (int phase = 1; phase <= 3; ++phase) {
    double sum = 0;
    for (int q = -kReach + 1; q <= kReach; ++q) {
      const double t = phase / 4.0 - q;
      const double value = std::sin(std::numbers::pi * t) / (std::numbers::pi * t) *
                           0.5 * (1 + std::cos(std::numbers::pi * t / kReach));
      taps[static_cast<std::size_t>(phase - 1)][static_cast<std::size_t>(q + kReach - 1)] = value;
      sum += value;
    }
    for (double& tap : taps[static_cast<std::size_t>(phase - 1)]) tap /= sum;
  }
  const auto frames = static_cast<std::ptrdiff_t>(stereo.size() / 2);
  double peak = 0;
  for (std::size_t channel = 0; channel < 2; ++channel) {
    auto at = [&](std::ptrdiff_t i) { return i < 0 || i >= frames ? 0.0 : double{stereo[2 * static_cast<std::size_t>(i) + channel]}; };
    for (std::ptrdiff_t m = -1; m < frames; ++m) {
      peak = std::max(peak, std::abs(at(m)));
      for (const auto& phase : taps) {
        double value = 0;
        for (int q = -kReach + 1; q <= kReach; ++q) value += phase[static_cast<std::size_t>(q + kReach - 1)] * at(m + q);
        peak = std::max(peak, std::abs(value));
      }
    }
  }
  return peak;
}

inline double SamplePeak(const std::vector<float>& stereo) {
  double peak = 0;
  for (float s : stereo) peak = std::max(peak, double{std::abs(s)});
  return peak;
}

// The first frame of the `frames` long stretch with the most K-weighted
// power.
inline std::size_t LoudestStretch(const std::vector<float>& stereo, int rate, std::size_t frames) {
  const std::vector<double> power = KWeightedPower(stereo, rate);
  if (power.size() <= frames) return 0;
  double sum = 0;
  for (std::size_t i = 0; i < frames; ++i) sum += power[i];
  double best = sum;
  std::size_t bestAt = 0;
  for (std::size_t at = 1; at + frames <= power.size(); ++at) {
    sum += power[at + frames - 1] - power[at - 1];
    if (sum > best) {
      best = sum;
      bestAt = at;
    }
  }
  return bestAt;
}

}  // namespace loudness
