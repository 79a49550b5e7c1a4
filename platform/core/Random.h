#pragma once
// The one seeded random source of a game: the same seed and the same inputs
// replay a run exactly. Ranges follow the game's convention: integer ranges
// exclude the maximum, float ranges include both ends.
#include <cstddef>
#include <cstdint>
#include <random>

namespace engine {

// The 64-bit Mersenne Twister (MT19937-64), number for number the standard
// library's std::mt19937_64 with the same seed, written out so that a batch of
// values (Random::Values) can be tempered in one tight loop over the state.
class MersenneTwister64 {
 public:
  using result_type = std::uint64_t;
  static constexpr std::size_t N = 312;
  static constexpr std::size_t M = 156;
  static constexpr result_type min() { return 0; }
  static constexpr result_type max() { return ~result_type(0); }

  explicit MersenneTwister64(result_type s = 5489u) { seed(s); }
  void seed(result_type s) {
    mX[0] = s;
    for (std::size_t i = 1; i < N; ++i) mX[i] = 6364136223846793005ULL * (mX[i - 1] ^ (mX[i - 1] >> 62)) + i;
    mP = N;
  }
  result_type operator()() {
    if (mP >= N) Refill();
    return Temper(mX[mP++]);
  }
  // The next count outputs as Random::Value makes them (v >> 11 as a float,
  // times 1 / (2^53 - 1)), in order. v >> 11 is below 2^53, so its two parts
  // below and above bit 31 are each exact as doubles, and so is their sum: the
  // one rounding to float is the one the integer's own conversion makes. Put
  // that way, the loop works on several values at a time (Random.cpp).
  void FillUnit(float* out, std::size_t count);

 private:
  friend struct MersenneTwisterBatch;
  static result_type Temper(result_type z) {
    z ^= (z >> 29) & 0x5555555555555555ULL;
    z ^= (z << 17) & 0x71D67FFFEDA60000ULL;
    z ^= (z << 37) & 0xFFF7EEE000000000ULL;
    z ^= z >> 43;
    return z;
  }
  static result_type Twist(result_type a, result_type b, result_type m) {
    constexpr result_type UPPER = ~result_type(0) << 31;
    const result_type y = (a & UPPER) | (b & ~UPPER);
    return m ^ (y >> 1) ^ ((0 - (y & 1)) & 0xB5026F5AA96619E9ULL);
  }
  // The next N outputs of the state, all at once (Random.cpp).
  void Refill();

  result_type mX[N];
  std::size_t mP = N;
};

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
  float Value() { return ToUnit(mEngine()); }
  // The next count results of Value(), in order: the same numbers, in one go.
  void Values(float* out, std::size_t count) { mEngine.FillUnit(out, count); }
  MersenneTwister64& Engine() { return mEngine; }

 private:
  static float ToUnit(std::uint64_t v) { return static_cast<float>(v >> 11) * (1.0f / 9007199254740991.0f); }

  MersenneTwister64 mEngine;
  std::uint64_t mSeed;
};

}  // namespace engine
