/*
 * Samples a piecewise-linear curve held in member storage. SetKeys clamps the key times and then
 * sorts them, and Evaluate relies on that order to stop at the first key later than the time.
 */
#include "platform/particles/ParticleCurve.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace engine {

void ParticleCurve::SetKeys(std::initializer_list<CurveKey> keys) {
  int count = static_cast<int>(keys.size());
  if (count > MAX_KEYS) {
    spdlog::warn("ParticleCurve : {} keys given, only the first {} are kept", count, MAX_KEYS);
    count = MAX_KEYS;
  }
  for (int i = 0; i < count; ++i) {
    CurveKey k = keys.begin()[i];
    k.Time = std::clamp(k.Time, 0.0f, 1.0f);
    mKeys[static_cast<std::size_t>(i)] = k;
  }
  // Insertion sort: stable, and free of the heap.
  for (int i = 1; i < count; ++i) {
    const CurveKey k = mKeys[static_cast<std::size_t>(i)];
    int j = i - 1;
    // Strictly greater, so keys with equal times stay in the order given.
    for (; j >= 0 && mKeys[static_cast<std::size_t>(j)].Time > k.Time; --j)
      mKeys[static_cast<std::size_t>(j + 1)] = mKeys[static_cast<std::size_t>(j)];
    mKeys[static_cast<std::size_t>(j + 1)] = k;
  }
  mCount = count;
}

float ParticleCurve::Evaluate(float time) const {
  if (mCount == 0) return 1.0f;
  const float t = std::clamp(time, 0.0f, 1.0f);
  if (t <= mKeys[0].Time) return mKeys[0].Value;
  for (int i = 0; i + 1 < mCount; ++i) {
    const CurveKey& a = mKeys[static_cast<std::size_t>(i)];
    const CurveKey& b = mKeys[static_cast<std::size_t>(i + 1)];
    if (t < b.Time) {
      const float span = b.Time - a.Time;
      // With keys (0, 1) and (0.5, 3), time 0.25 gives 1 + 2 * 0.25 / 0.5 = 2.
      return span > 0.0f ? a.Value + (b.Value - a.Value) * (t - a.Time) / span : b.Value;
    }
  }
  return mKeys[static_cast<std::size_t>(mCount - 1)].Value;
}

}  // namespace engine
