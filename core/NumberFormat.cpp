#include "core/NumberFormat.h"

#include <array>
#include <charconv>
#include <climits>
#include <cmath>

namespace {

constexpr int SIGNIFICANT_DIGITS = 7;
constexpr int MAX_DECIMALS = 9;

// Text for values that have no digits.
const char* NonFiniteText(float value) {
  if (std::isnan(value)) return "NaN";
  return value < 0.0f ? "-Infinity" : "Infinity";
}

// Writes |value| with `decimals` places into out, rounding as described in the header.
// When trimZeros is set, trailing zeros of the fraction and a bare point are dropped.
std::string FormatRounded(float value, int decimals, bool trimZeros) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  if (decimals < 0) decimals = 0;
  if (decimals > MAX_DECIMALS) decimals = MAX_DECIMALS;

  // 7 significant digits as "d.dddddde+XX".
  std::array<char, 32> sci{};
  auto res = std::to_chars(sci.data(), sci.data() + sci.size(), std::fabs(value), std::chars_format::scientific,
                           SIGNIFICANT_DIGITS - 1);
  const char* end = res.ptr;

  // digits[0..n): the significant digits, one spare slot in front for a carry.
  std::array<char, SIGNIFICANT_DIGITS + 1> digits{};
  int n = 0;
  digits[n++] = '0';
  const char* p = sci.data();
  for (; p < end && *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') digits[n++] = *p;
  }
  int exponent = 0;
  if (p < end) std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), end, exponent);

  // pointPos: how many of digits[] (counting the spare '0') lie before the decimal point.
  int pointPos = exponent + 2;
  int keep = pointPos + decimals;  // digits[0..keep) survive; digits[keep] decides the rounding
  if (keep < 0) {
    n = 1;
    digits[0] = '0';
  } else if (keep < n) {
    bool roundUp = digits[keep] >= '5';
    n = keep;
    for (int i = keep - 1; roundUp && i >= 0; --i) {
      if (digits[i] == '9') {
        digits[i] = '0';
      } else {
        ++digits[i];
        roundUp = false;
      }
    }
    // The spare leading '0' absorbs any carry, so roundUp is false here.
  }
  auto digitAt = [&](int i) { return (i >= 0 && i < n) ? digits[i] : '0'; };

  bool allZero = true;
  for (int i = 0; i < n; ++i) allZero = allZero && digits[i] == '0';

  std::string out;
  if (value < 0.0f && !allZero) out.push_back('-');
  // Integer part without leading zeros (but at least one digit).
  int first = 0;
  while (first < pointPos - 1 && digitAt(first) == '0') ++first;
  if (pointPos <= 0) {
    out.push_back('0');
  } else {
    for (int i = first; i < pointPos; ++i) out.push_back(digitAt(i));
  }
  int fraction = decimals;
  if (trimZeros) {
    while (fraction > 0 && digitAt(pointPos + fraction - 1) == '0') --fraction;
  }
  if (fraction > 0) {
    out.push_back('.');
    for (int i = 0; i < fraction; ++i) out.push_back(digitAt(pointPos + i));
  }
  return out;
}

int SaturateToInt(double whole) {
  if (std::isnan(whole)) return 0;
  // 2^31 is exactly representable as a float and a double; INT_MAX is not a float.
  if (whole >= 2147483648.0) return INT_MAX;
  if (whole < -2147483648.0) return INT_MIN;
  return static_cast<int>(whole);
}

}  // namespace

std::string NumberFormat::FormatGeneral(float value) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  if (value == 0.0f) return "0";  // also -0
  std::array<char, 32> buf{};
  auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::general, SIGNIFICANT_DIGITS);
  return std::string(buf.data(), res.ptr);
}

std::string NumberFormat::FormatFixed(float value, int decimals) { return FormatRounded(value, decimals, false); }

std::string NumberFormat::FormatMaxDecimals(float value, int maxDecimals) {
  return FormatRounded(value, maxDecimals, true);
}

int NumberFormat::RoundHalfEven(float value) { return SaturateToInt(std::nearbyint(value)); }

int NumberFormat::Truncate(float value) { return SaturateToInt(std::trunc(value)); }

int NumberFormat::Floor(float value) { return SaturateToInt(std::floor(value)); }

int NumberFormat::RoundHalfEven(double value) { return SaturateToInt(std::nearbyint(value)); }

int NumberFormat::Truncate(double value) { return SaturateToInt(std::trunc(value)); }

int NumberFormat::Floor(double value) { return SaturateToInt(std::floor(value)); }
