#pragma once
// Presentation of the tap-on-time mechanic.
// Saves, data tables and analytics may hold these numbers: never reorder or renumber.
#include <string_view>

enum class TapOnTimeTypes : int {
  Type3D = 0,
  Type2D = 1,
};

// Member name for logs and data files; empty for a value outside the enumeration.
constexpr std::string_view ToString(TapOnTimeTypes value) {
  switch (value) {
    case TapOnTimeTypes::Type3D:
      return "Type3D";
    case TapOnTimeTypes::Type2D:
      return "Type2D";
  }
  return {};
}
