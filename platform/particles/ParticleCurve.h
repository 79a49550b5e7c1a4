#pragma once
// A piecewise-linear curve over normalised time 0..1 (size over lifetime). Up to
// MAX_KEYS keys, sorted by time; the value holds before the first key and after
// the last. A curve without keys is 1 everywhere, so it leaves a value unchanged
// when multiplied in. Fixed storage, no heap.
#include <array>
#include <initializer_list>

namespace engine {

struct CurveKey {
  float Time = 0.0f;
  float Value = 1.0f;
};

class ParticleCurve {
 public:
  static constexpr int MAX_KEYS = 8;

  ParticleCurve() = default;
  ParticleCurve(std::initializer_list<CurveKey> keys) { SetKeys(keys); }

  // Keys beyond MAX_KEYS are dropped with a warning; times are clamped to 0..1.
  void SetKeys(std::initializer_list<CurveKey> keys);
  void Clear() { mCount = 0; }
  float Evaluate(float time) const;
  int KeyCount() const { return mCount; }
  bool IsEmpty() const { return mCount == 0; }

 private:
  std::array<CurveKey, MAX_KEYS> mKeys{};
  int mCount = 0;
};

}  // namespace engine
