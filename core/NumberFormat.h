#pragma once
// The game's number-to-text and float-to-int rules, in one place so every label agrees.
//
// Rounding of displayed decimals: a float carries about 7 significant decimal digits, so
// a value is first written with 7 significant digits (correctly rounded from its binary
// value) and that decimal text is then rounded half away from zero to the requested
// places. Exact binary halves therefore round away from zero (0.5 -> "1", 2.5 -> "3",
// -2.5 -> "-3"), and so does a value that is a half at 7 digits (0.35f is
// 0.349999994... in binary, "0.3500000" at 7 digits, so F1 gives "0.4"). This is what
// players of the game have always seen on its labels.
//
// All output is locale-independent ('.' as the decimal point). A result that rounds to
// zero never carries a minus sign ("0", not "-0"). NaN and infinities print as "NaN",
// "Infinity" and "-Infinity".
#include <string>

class NumberFormat {
 public:
  NumberFormat() = delete;

  // General format: at most 7 significant digits, no trailing zeros, exponent form for
  // very large or small magnitudes (%.7g): 1.6f -> "1.6", 2.0f -> "2", 1e10f -> "1e+10".
  static std::string FormatGeneral(float value);

  // Fixed decimals ("F0", "F1", ...): always exactly `decimals` digits after the point
  // (none and no point for 0). Negative `decimals` counts as 0; more than 9 as 9.
  static std::string FormatFixed(float value, int decimals);

  // At most `maxDecimals` digits after the point, trailing zeros and a bare point dropped
  // (the "0.#" pattern for 1, "0.##" for 2): 1.25f -> "1.3", 1.049f -> "1".
  static std::string FormatMaxDecimals(float value, int maxDecimals);

  // "round": to nearest, halves to the even neighbour. Saturates at the int range; NaN gives 0.
  static int RoundHalfEven(float value);

  // "whole part" / "truncated": toward zero. Saturates at the int range; NaN gives 0.
  static int Truncate(float value);

  // "rounded down". Saturates at the int range; NaN gives 0.
  static int Floor(float value);

  // The same three for a double. Every float or double that becomes a count or
  // an amount goes through one of these: a plain cast of a value beyond the int
  // range is undefined and shows as a wrapped, negative number.
  static int RoundHalfEven(double value);
  static int Truncate(double value);
  static int Floor(double value);
};
