/*
 * Checks small game helpers for coin labels, angles, random choice, list comparison and colour.
 * Helpers with a fixed result are compared against tables, while the random ones are judged by
 * properties that each draw must keep, such as radius and slice limits. The point tests turn
 * positions back into angles through DegreesAround, so its zero direction and sense of rotation
 * must match those used by Utilities.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <glm/geometric.hpp>
#include <list>
#include <numbers>
#include <vector>

#include "core/Utilities.h"
#include "platform/core/Random.h"

namespace {

// The unit is chosen before rounding: 999999 is below a million, so it becomes 999.999 thousand
// and then "$1000K", not "$1M". Negative amounts are written in full without a suffix.
TEST(Utilities, CoinStringOfInts) {
  struct Case {
    int Coin;
    const char* Expected;
  };
  const Case cases[] = {
      {0, "$0"},          {999, "$999"},     {1000, "$1K"},      {1049, "$1K"},         {1050, "$1.1K"},
      {1250, "$1.3K"},    {15000, "$15K"},   {999999, "$1000K"}, {1000000, "$1M"},      {1999999, "$2M"},
      {2345678, "$2.3M"}, {-5000, "$-5000"}, {-1, "$-1"},        {INT_MAX, "$2147.5M"}, {INT_MIN, "$-2147483648"},
  };
  for (const auto& c : cases) EXPECT_EQ(Utilities::ToCoinString(c.Coin), c.Expected) << c.Coin;
}

// The float is also compared with the unit limits before rounding, so 999.6 gives "$1000" and not
// "$1K". M is the largest unit, however long the number in front of it grows.
TEST(Utilities, CoinStringOfFloats) {
  struct Case {
    float Coin;
    const char* Expected;
  };
  const Case cases[] = {
      {12.6f, "$13"},      {999.6f, "$1000"},     {1500.0f, "$1.5K"},   {0.0f, "$0"},     {0.5f, "$1"},
      {2.5f, "$3"},        {-0.3f, "$0"},         {-5000.0f, "$-5000"}, {1049.0f, "$1K"}, {999999.0f, "$1000K"},
      {1000000.0f, "$1M"}, {2345678.0f, "$2.3M"}, {1e12f, "$1000000M"},
  };
  for (const auto& c : cases) EXPECT_EQ(Utilities::ToCoinString(c.Coin), c.Expected) << c.Coin;
}

// Wrapping has to come first: 350 becomes -10 and lies inside the limits, whereas clamping first
// would give 45. A half turn keeps its sign, so 540 ends at 180 and -540 at -180.
TEST(Utilities, ClampWithin180AngleWrapsThenClamps) {
  struct Case {
    float Value, Min, Max, Expected;
  };
  const Case cases[] = {
      {350.0f, -45.0f, 45.0f, -10.0f},    {100.0f, -45.0f, 45.0f, 45.0f},      {-100.0f, -45.0f, 45.0f, -45.0f},
      {720.0f, -180.0f, 180.0f, 0.0f},    {-540.0f, -180.0f, 180.0f, -180.0f}, {540.0f, -180.0f, 180.0f, 180.0f},
      {181.0f, -180.0f, 180.0f, -179.0f}, {-181.0f, -180.0f, 180.0f, 179.0f},  {-360.0f, -180.0f, 180.0f, 0.0f},
      {1090.0f, -180.0f, 180.0f, 10.0f},  {30.0f, -45.0f, 45.0f, 30.0f},
  };
  for (const auto& c : cases) {
    // The helper changes its argument in place, so it gets a copy of the const row.
    float value = c.Value;
    Utilities::ClampWithin180Angle(value, c.Min, c.Max);
    EXPECT_FLOAT_EQ(value, c.Expected) << c.Value;
  }
}

TEST(Utilities, ConvertToAngle180EndsOnAHugeAngle) {
  // Stepping by 360 would never move 1e30; the wrap must still end inside the half turn.
  float wrapped = Utilities::ConvertToAngle180(1e30f);
  EXPECT_GE(wrapped, -180.0f);
  EXPECT_LE(wrapped, 180.0f);
  // -0.0f compares equal to 0.0f, so only the sign bit can show that a full negative turn ends at
  // plain zero.
  EXPECT_FALSE(std::signbit(Utilities::ConvertToAngle180(-360.0f)));
}

// Gives the angle in degrees from 0 to 360, with zero along +y and growing toward +x. That is why
// atan2 takes x first: an offset of (1, 0) gives 90, and (-1, 0) gives -90, which becomes 270.
float DegreesAround(glm::vec2 centre, glm::vec2 point) {
  glm::vec2 d = point - centre;
  float deg = std::atan2(d.x, d.y) * 180.0f / std::numbers::pi_v<float>;  // x = r sin a, y = r cos a
  return deg < 0.0f ? deg + 360.0f : deg;
}

// Point i must keep the margin from both edges of slice i. Seven waves use slices of 51, which is
// 360 / 7 without its fraction, so slice 0 allows 10 to 41 degrees and the last three degrees of
// the circle belong to no slice. With 36 waves the margins leave only the middle of each slice.
TEST(Utilities, RandomPointOnRangePutsOnePointInsideEachSlice) {
  struct Case {
    int Waves;
    float Slice;
    float Margin;
  };
  const Case cases[] = {{7, 51.0f, 10.0f}, {1, 360.0f, 10.0f}, {4, 90.0f, 10.0f}, {36, 10.0f, 5.0f}};
  const glm::vec2 centre(3.0f, -2.0f);
  for (const auto& c : cases) {
    for (std::uint64_t seed : {1u, 2u, 3u, 99u}) {
      engine::Random random(seed);
      auto points = Utilities::RandomPointOnRange(centre, 2.5f, c.Waves, random);
      ASSERT_EQ(points.size(), static_cast<std::size_t>(c.Waves));
      for (int i = 0; i < c.Waves; ++i) {
        float deg = DegreesAround(centre, points[i]);
        if (c.Waves == 1 && deg < 1.0f) deg += 360.0f;
        // The tolerance absorbs rounding on the way to a position and back to an angle; with 36
        // waves both bounds are the same number.
        EXPECT_GE(deg, i * c.Slice + c.Margin - 1e-3f) << c.Waves << " slice " << i;
        EXPECT_LE(deg, (i + 1) * c.Slice - c.Margin + 1e-3f) << c.Waves << " slice " << i;
        EXPECT_NEAR(glm::length(points[i] - centre), 2.5f, 1e-4f);
      }
    }
  }
  // A count of zero or below yields an empty list.
  engine::Random random;
  EXPECT_TRUE(Utilities::RandomPointOnRange(centre, 1.0f, 0, random).empty());
  EXPECT_TRUE(Utilities::RandomPointOnRange(centre, 1.0f, -3, random).empty());
}

TEST(Utilities, RandomPointOnCircleLiesOnTheCircleAndVaries) {
  engine::Random random(7);
  const glm::vec2 centre(-1.0f, 4.0f);
  float minDeg = 360.0f, maxDeg = 0.0f;
  for (int i = 0; i < 200; ++i) {
    glm::vec2 p = Utilities::RandomPointOnCircle(centre, 3.0f, random);
    EXPECT_NEAR(glm::length(p - centre), 3.0f, 1e-4f);
    float deg = DegreesAround(centre, p);
    minDeg = std::min(minDeg, deg);
    maxDeg = std::max(maxDeg, deg);
  }
  // The fixed seed makes the draws repeatable. These bounds require them to reach both the first
  // and the last 30 degrees of the circle.
  EXPECT_LT(minDeg, 30.0f);
  EXPECT_GT(maxDeg, 330.0f);
}

// A std::list has no indexing, so the helper must also work with sequences that can only be
// walked. An empty sequence yields no value.
TEST(Utilities, RandomPicksAnElementOfTheSequence) {
  const std::list<int> values{4, 8, 15};
  for (int i = 0; i < 20; ++i) {
    auto pick = Utilities::Random(values);
    ASSERT_TRUE(pick.has_value());
    EXPECT_NE(std::find(values.begin(), values.end(), *pick), values.end());
  }
  EXPECT_FALSE(Utilities::Random(std::vector<int>{}).has_value());
}

// Order and repeat counts do not matter: {1, 1, 2} matches {1, 2, 2}. Still, {1, 2} must not match
// {1, 2, 3}, although the longer list contains all its elements. Two null pointers match, one
// alone does not.
TEST(Utilities, SameWith) {
  const std::vector<int> a{1, 2, 3}, reordered{3, 1, 2}, other{1, 2, 4}, shorter{1, 2};
  const std::vector<int> dupes{1, 1, 2}, dupesOther{1, 2, 2}, empty;
  struct Case {
    const std::vector<int>* List;
    const std::vector<int>* Target;
    bool Expected;
  };
  const Case cases[] = {
      {nullptr, nullptr, true}, {nullptr, &a, false},  {&a, nullptr, false},  {&a, &a, true},
      {&a, &reordered, true},   {&a, &other, false},   {&a, &shorter, false}, {&dupes, &dupesOther, true},
      {&empty, &empty, true},   {&shorter, &a, false},
  };
  // c refers into the array, so the subtraction gives the index of the failing row.
  for (const auto& c : cases) EXPECT_EQ(Utilities::SameWith(c.List, c.Target), c.Expected) << (&c - cases);
}

TEST(Utilities, SetAlphaKeepsTheColour) {
  glm::vec4 c = Utilities::SetAlpha(glm::vec4(0.1f, 0.2f, 0.3f, 1.0f), 0.25f);
  EXPECT_EQ(c, glm::vec4(0.1f, 0.2f, 0.3f, 0.25f));
}

}  // namespace
