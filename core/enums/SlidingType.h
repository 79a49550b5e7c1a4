#pragma once
// Direction in which a sliding gate opens.
// Saves, data tables and analytics may hold these numbers: never reorder or renumber.
#include <string_view>

enum class SlidingType : int {
  ToRight = 0,
  ToLeft = 1,
  ToBack = 2,
  ToFront = 3,
};

// Member name for logs and data files; empty for a value outside the enumeration.
constexpr std::string_view ToString(SlidingType value) {
  switch (value) {
    case SlidingType::ToRight:
      return "ToRight";
    case SlidingType::ToLeft:
      return "ToLeft";
    case SlidingType::ToBack:
      return "ToBack";
    case SlidingType::ToFront:
      return "ToFront";
  }
  return {};
}
