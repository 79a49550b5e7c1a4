#include <gtest/gtest.h>

#include "platform/tween/Ease.h"

using namespace engine;

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
  for (int i = static_cast<int>(Ease::Linear); i <= static_cast<int>(Ease::InOutBounce); ++i) {
    const Ease e = static_cast<Ease>(i);
    SCOPED_TRACE(std::string(EaseName(e)));
    EXPECT_EQ(EaseValue(e, 0.0f), 0.0f);
    EXPECT_EQ(EaseValue(e, 1.0f), 1.0f);
    EXPECT_EQ(EaseValue(e, -0.5f), 0.0f);
    EXPECT_EQ(EaseValue(e, 1.5f), 1.0f);
    // Close to the ends the curve is close to the end values (no jump at the ends).
    EXPECT_NEAR(EaseValue(e, 1e-6f), 0.0f, 0.01f);
    EXPECT_NEAR(EaseValue(e, 1.0f - 1e-6f), 1.0f, 0.01f);
  }
}

TEST(Ease, MidValuesFollowTheCurves) {
  struct Case {
    Ease E;
    float T;
    float Expected;
  };
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.5f, 0.5f},
      {Ease::InSine, 0.5f, 1.0f - 0.70710678f},
      {Ease::OutSine, 0.5f, 0.70710678f},
      {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutQuart, 0.5f, 0.9375f},
      {Ease::InQuint, 0.5f, 0.03125f},
      {Ease::OutBounce, 0.5f, 0.765625f},
      // Back overshoots by the classic 1.70158: InBack dips below 0 early on.
      {Ease::InBack, 0.5f, 0.125f * (2.70158f) - 0.25f * 1.70158f},
      {Ease::OutBack, 0.5f, 1.0876975f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(EaseName(c.E)));
    EXPECT_NEAR(EaseValue(c.E, c.T), c.Expected, 1e-4f);
  }
}

TEST(Ease, NamesAndIntegersRoundTrip) {
  Ease e = Ease::Linear;
  EXPECT_TRUE(ParseEase("InOutBack", e));
  EXPECT_EQ(e, Ease::InOutBack);
  EXPECT_EQ(EaseName(Ease::OutQuad), "OutQuad");
  EXPECT_FALSE(ParseEase("outquad", e));
  EXPECT_EQ(e, Ease::InOutBack);  // untouched on failure
  // The numbering of the content authoring tool: OutQuad is 6, OutBack 27.
  EXPECT_TRUE(EaseFromInt(6, e));
  EXPECT_EQ(e, Ease::OutQuad);
  EXPECT_TRUE(EaseFromInt(27, e));
  EXPECT_EQ(e, Ease::OutBack);
  EXPECT_FALSE(EaseFromInt(0, e));
  EXPECT_FALSE(EaseFromInt(32, e));
}
