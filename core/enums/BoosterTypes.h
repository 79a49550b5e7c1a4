#pragma once
// Timed boosters.
// Saves, data tables and analytics may hold these numbers: never reorder or renumber.
#include <string_view>

enum class BoosterTypes : int {
  DoublePress = 0,
};

// Member name for logs and data files; empty for a value outside the enumeration.
constexpr std::string_view ToString(BoosterTypes value) {
  switch (value) {
    case BoosterTypes::DoublePress:
      return "DoublePress";
  }
  return {};
}
