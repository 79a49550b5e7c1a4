#pragma once
// Between-level upgrades. Saved upgrade levels are indexed by these numbers.
// Saves, data tables and analytics may hold these numbers: never reorder or renumber.
#include <string_view>

enum class IncrementalTypes : int {
  Income = 0,
  PressCount = 1,
  StartingMoney = 2,
};

// Member name for logs and data files; empty for a value outside the enumeration.
constexpr std::string_view ToString(IncrementalTypes value) {
  switch (value) {
    case IncrementalTypes::Income:
      return "Income";
    case IncrementalTypes::PressCount:
      return "PressCount";
    case IncrementalTypes::StartingMoney:
      return "StartingMoney";
  }
  return {};
}
