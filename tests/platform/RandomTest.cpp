// The game's random source: its own Mersenne Twister must give the standard
// library's numbers, since every seeded run (and its saved replays) rests on them.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/core/Random.h"

TEST(Random, TheEngineGivesTheStandardMersenneTwistersNumbers) {
  // The standard's own check: the 10 000th output of a default-seeded engine.
  engine::MersenneTwister64 byDefault;
  std::uint64_t v = 0;
  for (int i = 0; i < 10000; ++i) v = byDefault();
  EXPECT_EQ(v, 9981545732273789042ULL);
  for (const std::uint64_t seed : {0ULL, 1ULL, 20261223ULL, 0xFFFFFFFFFFFFFFFFULL}) {
    engine::MersenneTwister64 ours(seed);
    std::mt19937_64 theirs(seed);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(ours(), theirs()) << "seed " << seed << ", draw " << i;
    ours.seed(seed + 7);
    theirs.seed(seed + 7);
    for (int i = 0; i < 700; ++i) ASSERT_EQ(ours(), theirs()) << "reseeded " << seed << ", draw " << i;
  }
  // Integer ranges go through the standard distribution over the engine.
  engine::Random a(5);
  std::mt19937_64 b(5);
  for (int i = 0; i < 200; ++i) ASSERT_EQ(a.Range(-3, 1000), std::uniform_int_distribution<int>(-3, 999)(b));
}

TEST(Random, ValuesInOneGoAreTheValuesOneByOne) {
  // Batches of every length around the engine's refill of 312 values, from
  // every offset into its state.
  for (const std::size_t skip : {0u, 1u, 155u, 311u, 312u}) {
    for (const std::size_t count : {0u, 1u, 2u, 64u, 311u, 312u, 313u, 1000u}) {
      engine::Random batched(99), single(99);
      for (std::size_t i = 0; i < skip; ++i) {
        batched.Value();
        single.Value();
      }
      std::vector<float> got(count + 1, -1.0f);
      batched.Values(got.data(), count);
      for (std::size_t i = 0; i < count; ++i) ASSERT_EQ(got[i], single.Value()) << skip << " + " << count << ": " << i;
      EXPECT_EQ(got[count], -1.0f);  // nothing written past the batch
      EXPECT_EQ(batched.Value(), single.Value());
    }
  }
}
