#pragma once
// The one seeded random source of a game: the same seed and the same inputs
// replay a run exactly. Ranges follow the game's convention: integer ranges
// exclude the maximum, float ranges include both ends.
#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  static constexpr std::uint64_t DEFAULT_SEED = 20261223;

  explicit Random(std::uint64_t seed = DEFAULT_SEED) : mEngine(seed), mSeed(seed) {}
  void Seed(std::uint64_t seed) {
    mEngine.seed(seed);
    mSeed = seed;
  }
  std::uint64_t GetSeed() const { return mSeed; }

  // [minInclusive, maxExclusive); returns min when the range is empty.
  int Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(mEngine);
  }
  // [min, max]
  float Range(float min, float max) {
    if (max <= min) return min;
    return min + (max - min) * Value();
  }
  // [0, 1]
  float Value() { return static_cast<float>(mEngine() >> 11) * (1.0f / 9007199254740991.0f); }
  std::mt19937_64& Engine() { return mEngine; }

 private:
  std::mt19937_64 mEngine;
  std::uint64_t mSeed;
};

}  // namespace engine
