/*
 * Sums up a clip in one pass over its samples, then compares two summaries by adding up their
 * differences.
 */
#include "platform/audio/ClipFingerprint.h"

#include <algorithm>
#include <cmath>

namespace engine {

ClipFingerprint ClipFingerprint::Of(const AudioClip& clip) {
  ClipFingerprint f;
  const std::size_t n = clip.Samples.size();
  f.Length = clip.Length();
  if (n == 0) return f;
  double sum = 0.0;
  std::size_t crossings = 0;
  std::array<double, BINS> bins{};
  for (std::size_t i = 0; i < n; ++i) {
    const float s = clip.Samples[i];
    sum += static_cast<double>(s) * s;
    f.Peak = std::max(f.Peak, std::fabs(s));
    // Zero counts as positive, so 0.5, 0, -0.5 is one crossing.
    if (i > 0 && ((s >= 0.0f) != (clip.Samples[i - 1] >= 0.0f))) ++crossings;
    bins[std::min<std::size_t>(BINS - 1, i * BINS / n)] += static_cast<double>(s) * s;
  }
  f.Rms = static_cast<float>(std::sqrt(sum / static_cast<double>(n)));
  f.CrossingsPerSecond = f.Length > 0.0f ? static_cast<float>(crossings) / f.Length : 0.0f;
  double loudest = 0.0;
  for (int b = 0; b < BINS; ++b) {
    const std::size_t lo = static_cast<std::size_t>(b) * n / BINS;
    const std::size_t hi = static_cast<std::size_t>(b + 1) * n / BINS;
    bins[b] = hi > lo ? std::sqrt(bins[b] / static_cast<double>(hi - lo)) : 0.0;
    loudest = std::max(loudest, bins[b]);
  }
  // Dividing by the loudest bin keeps the shape and drops the volume; a silent clip gets zeros
  // instead of a division by zero.
  for (int b = 0; b < BINS; ++b) f.Envelope[b] = loudest > 0.0 ? static_cast<float>(bins[b] / loudest) : 0.0f;
  return f;
}

float ClipFingerprint::DistanceTo(const ClipFingerprint& o) const {
  // Scales a difference by the larger magnitude: 2 against 1 gives 0.5, and two zeros give 0.
  auto rel = [](float a, float b) {
    const float m = std::max(std::fabs(a), std::fabs(b));
    return m > 0.0f ? std::fabs(a - b) / m : 0.0f;
  };
  float env = 0.0f;
  for (int b = 0; b < BINS; ++b) env += std::fabs(Envelope[b] - o.Envelope[b]);
  // For summaries made by Of each of the four terms is at most 1; Peak takes no part.
  return rel(Length, o.Length) + rel(Rms, o.Rms) + rel(CrossingsPerSecond, o.CrossingsPerSecond) + env / BINS;
}

}  // namespace engine
