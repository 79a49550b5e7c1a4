/*
 * Computes eased progress for a curve and converts curves to and from names and integers.
 * EaseValue settles the two ends itself and hands the rest of the range to the matching tweeny
 * curve, run from 0 to 1. The name table and both integer conversions rest on one rule: the curves
 * are numbered without gaps from FIRST to LAST, in the order of the table. Nothing here keeps
 * state, so the functions can be called in any order.
 */
#include "platform/tween/Ease.h"

#include <tweeny/easing.h>

#include <array>

namespace engine {

namespace {
using E = tweeny::easing;

// Indexed by enum value minus FIRST, so the order must match the enum exactly. A curve added to
// one and not the other shifts the names after it.
constexpr std::array<std::string_view, 31> NAMES = {
    "Linear",       "InSine",     "OutSine",   "InOutSine", "InQuad",     "OutQuad",   "InOutQuad",  "InCubic",
    "OutCubic",     "InOutCubic", "InQuart",   "OutQuart",  "InOutQuart", "InQuint",   "OutQuint",   "InOutQuint",
    "InExpo",       "OutExpo",    "InOutExpo", "InCirc",    "OutCirc",    "InOutCirc", "InElastic",  "OutElastic",
    "InOutElastic", "InBack",     "OutBack",   "InOutBack", "InBounce",   "OutBounce", "InOutBounce"};

// The enum starts at 1 and the table at 0; subtracting FIRST bridges the two, as with OutQuad: 6 -
// 1 = NAMES[5].
constexpr int FIRST = static_cast<int>(Ease::Linear);
constexpr int LAST = static_cast<int>(Ease::InOutBounce);
}  // namespace

float EaseValue(Ease ease, float t) {
  // Exact end points: the Expo curves of the library stop short of 0 and 1.
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  // From here t is strictly between 0 and 1, unless it is NaN, which passes both tests above.
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return E::sinusoidalIn.run(t, 0.0f, 1.0f);
    case Ease::OutSine:
      return E::sinusoidalOut.run(t, 0.0f, 1.0f);
    case Ease::InOutSine:
      return E::sinusoidalInOut.run(t, 0.0f, 1.0f);
    case Ease::InQuad:
      return E::quadraticIn.run(t, 0.0f, 1.0f);
    case Ease::OutQuad:
      return E::quadraticOut.run(t, 0.0f, 1.0f);
    case Ease::InOutQuad:
      return E::quadraticInOut.run(t, 0.0f, 1.0f);
    case Ease::InCubic:
      return E::cubicIn.run(t, 0.0f, 1.0f);
    case Ease::OutCubic:
      return E::cubicOut.run(t, 0.0f, 1.0f);
    case Ease::InOutCubic:
      return E::cubicInOut.run(t, 0.0f, 1.0f);
    case Ease::InQuart:
      return E::quarticIn.run(t, 0.0f, 1.0f);
    case Ease::OutQuart:
      return E::quarticOut.run(t, 0.0f, 1.0f);
    case Ease::InOutQuart:
      return E::quarticInOut.run(t, 0.0f, 1.0f);
    case Ease::InQuint:
      return E::quinticIn.run(t, 0.0f, 1.0f);
    case Ease::OutQuint:
      return E::quinticOut.run(t, 0.0f, 1.0f);
    case Ease::InOutQuint:
      return E::quinticInOut.run(t, 0.0f, 1.0f);
    case Ease::InExpo:
      return E::exponentialIn.run(t, 0.0f, 1.0f);
    case Ease::OutExpo:
      return E::exponentialOut.run(t, 0.0f, 1.0f);
    case Ease::InOutExpo:
      return E::exponentialInOut.run(t, 0.0f, 1.0f);
    case Ease::InCirc:
      return E::circularIn.run(t, 0.0f, 1.0f);
    case Ease::OutCirc:
      return E::circularOut.run(t, 0.0f, 1.0f);
    case Ease::InOutCirc:
      return E::circularInOut.run(t, 0.0f, 1.0f);
    case Ease::InElastic:
      return E::elasticIn.run(t, 0.0f, 1.0f);
    case Ease::OutElastic:
      return E::elasticOut.run(t, 0.0f, 1.0f);
    case Ease::InOutElastic:
      return E::elasticInOut.run(t, 0.0f, 1.0f);
    case Ease::InBack:
      return E::backIn.run(t, 0.0f, 1.0f);
    case Ease::OutBack:
      return E::backOut.run(t, 0.0f, 1.0f);
    case Ease::InOutBack:
      return E::backInOut.run(t, 0.0f, 1.0f);
    case Ease::InBounce:
      return E::bounceIn.run(t, 0.0f, 1.0f);
    case Ease::OutBounce:
      return E::bounceOut.run(t, 0.0f, 1.0f);
    case Ease::InOutBounce:
      return E::bounceInOut.run(t, 0.0f, 1.0f);
  }
  // Reached when ease holds a number that is no enumerator, as a cast can produce; it then moves
  // linearly, in line with the name EaseName gives it.
  return t;
}

std::string_view EaseName(Ease ease) {
  const int i = static_cast<int>(ease);
  // The range test must come before the lookup: a value of 0 would give index -1, which wraps to a
  // huge unsigned number.
  if (i < FIRST || i > LAST) return "Linear";
  return NAMES[static_cast<std::size_t>(i - FIRST)];
}

// Linear search for an exact, case-sensitive match. With an unknown or empty name out keeps its
// value, so a caller can preset a default.
bool ParseEase(std::string_view name, Ease& out) {
  for (std::size_t i = 0; i < NAMES.size(); ++i)
    if (NAMES[i] == name) {
      out = static_cast<Ease>(FIRST + static_cast<int>(i));
      return true;
    }
  return false;
}

bool EaseFromInt(int value, Ease& out) {
  // Tested as an int, before the cast: the enum is 8 bits wide, so 257 would otherwise wrap to 1
  // and pass as Linear.
  if (value < FIRST || value > LAST) return false;
  out = static_cast<Ease>(value);
  return true;
}

}  // namespace engine
