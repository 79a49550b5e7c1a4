#pragma once
// A start value that is either a constant or drawn uniformly between two
// constants for every particle ("random between two constants").
#include "platform/core/Random.h"

namespace engine {

struct ParticleRange {
  float Min = 0.0f;
  float Max = 0.0f;

  ParticleRange() = default;
  ParticleRange(float constant) : Min(constant), Max(constant) {}  // NOLINT: a constant reads naturally
  ParticleRange(float min, float max) : Min(min), Max(max) {}

  bool IsConstant() const { return Min == Max; }
  // A constant draws nothing from the random source, so adding a constant to a
  // setting never shifts the random sequence of the rest of the effect.
  float Sample(Random& rng) const { return IsConstant() ? Min : rng.Range(Min, Max); }
};

}  // namespace engine
