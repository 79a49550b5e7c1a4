/*
 * Checks how NumberFormat turns floats into text and into ints. The text functions work from seven
 * significant decimal digits, not from the exact binary value, and this decides near-halves and
 * turns later digits into zeros. Text rounds halves away from zero while RoundHalfEven does not,
 * so the two can disagree: 2.5 prints as "3" but rounds to 2.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "core/NumberFormat.h"

namespace {

struct FloatText {
  float Value;
  const char* Expected;
};

// Plain notation ends where the integer part needs more than seven digits: 1234567 stays as it is,
// 12345678 switches to an exponent. Negative zero loses its sign.
TEST(NumberFormat, GeneralShowsSevenSignificantDigitsWithoutTrailingZeros) {
  const FloatText cases[] = {
      {1.6f, "1.6"},
      {2.0f, "2"},
      {0.1f, "0.1"},
      {-2.5f, "-2.5"},
      {100.0f, "100"},
      {1.0f / 3.0f, "0.3333333"},
      {1234567.0f, "1234567"},
      {12345678.0f, "1.234568e+07"},
      {0.0001f, "0.0001"},
      {1e10f, "1e+10"},
      {-0.0f, "0"},
      {std::numeric_limits<float>::quiet_NaN(), "NaN"},
      {-std::numeric_limits<float>::infinity(), "-Infinity"},
  };
  for (const auto& c : cases) EXPECT_EQ(NumberFormat::FormatGeneral(c.Value), c.Expected) << c.Value;
}

struct FixedCase {
  float Value;
  // A negative count acts like zero, as the last row shows.
  int Decimals;
  const char* Fixed;    // "F<Decimals>"
  const char* Trimmed;  // "0.#" for 1, "0.##" for 2
};

// Rounding takes two steps, first to seven digits and then to the decimals asked for. So 0.35f,
// just under a half in binary, becomes 0.3500000 and then 0.4, where a single step would give 0.3.
TEST(NumberFormat, FixedAndTrimmedRoundHalvesAwayFromZero) {
  const FixedCase cases[] = {
      {12.6f, 0, "13", "13"},
      {0.5f, 0, "1", "1"},  // exact binary halves go away from zero
      {2.5f, 0, "3", "3"},
      {-2.5f, 0, "-3", "-3"},
      {0.49f, 0, "0", "0"},
      {-0.4f, 0, "0", "0"},  // no "-0"
      {999.6f, 0, "1000", "1000"},
      {1.25f, 1, "1.3", "1.3"},
      {1.049f, 1, "1.0", "1"},  // the digit rounds to 0 and the pattern drops it
      {2.0f, 1, "2.0", "2"},
      {0.35f, 1, "0.4", "0.4"},  // 0.3499999940 in binary, a half at 7 digits
      {999.999f, 1, "1000.0", "1000"},
      {0.06f, 1, "0.1", "0.1"},
      {0.04f, 1, "0.0", "0"},
      {0.0004f, 1, "0.0", "0"},
      {1.005f, 2, "1.01", "1.01"},  // 1.00499999 in binary, "1.005000" at 7 digits
      {-1.25f, 1, "-1.3", "-1.3"},
      {1e10f, 0, "10000000000", "10000000000"},
      {123456789.0f, 0, "123456800", "123456800"},  // beyond 7 digits a float has no more to show
      {7.0f, -3, "7", "7"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NumberFormat::FormatFixed(c.Value, c.Decimals), c.Fixed) << c.Value << " F" << c.Decimals;
    EXPECT_EQ(NumberFormat::FormatMaxDecimals(c.Value, c.Decimals), c.Trimmed) << c.Value << " max " << c.Decimals;
  }
  EXPECT_EQ(NumberFormat::FormatFixed(std::numeric_limits<float>::quiet_NaN(), 0), "NaN");
  EXPECT_EQ(NumberFormat::FormatFixed(std::numeric_limits<float>::infinity(), 1), "Infinity");
}

TEST(NumberFormat, RoundIsHalfToEvenAndTruncateIsTowardZero) {
  struct Case {
    float Value;
    int Round;
    int Truncated;
  };
  // No float equals INT_MAX; the nearest is 2147483648, already one too large, so it must
  // saturate. INT_MIN is exact. A plain cast of an out-of-range value or NaN would be undefined
  // behaviour.
  const Case cases[] = {
      {0.5f, 0, 0},
      {1.5f, 2, 1},
      {2.5f, 2, 2},
      {-2.5f, -2, -2},
      {-0.5f, 0, 0},
      {2.7f, 3, 2},
      {-2.7f, -3, -2},
      {2.49999f, 2, 2},
      {3e9f, INT_MAX, INT_MAX},
      {-3e9f, INT_MIN, INT_MIN},
      {2147483648.0f, INT_MAX, INT_MAX},
      {-2147483648.0f, INT_MIN, INT_MIN},
      {std::numeric_limits<float>::quiet_NaN(), 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NumberFormat::RoundHalfEven(c.Value), c.Round) << c.Value;
    EXPECT_EQ(NumberFormat::Truncate(c.Value), c.Truncated) << c.Value;
  }
}

}  // namespace
