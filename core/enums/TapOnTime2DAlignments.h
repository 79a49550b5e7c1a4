#pragma once
// Bar direction of the 2D tap-on-time mechanic.
// Saves, data tables and analytics may hold these numbers: never reorder or renumber.
#include <string_view>

enum class TapOnTime2DAlignments : int {
  Vertical = 0,
  Horizontal = 1,
};

// Member name for logs and data files; empty for a value outside the enumeration.
constexpr std::string_view ToString(TapOnTime2DAlignments value) {
  switch (value) {
    case TapOnTime2DAlignments::Vertical:
      return "Vertical";
    case TapOnTime2DAlignments::Horizontal:
      return "Horizontal";
  }
  return {};
}
