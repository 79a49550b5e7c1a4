#pragma once
// How an upgrade's cost grows; stored in the upgrade records.
// Saves, data tables and analytics may hold these numbers: never reorder or renumber.
#include <string_view>

enum class IncrementalUpdateType : int {
  Multiplier = 0,
  Increase = 1,
  CostList = 2,
};

// Member name for logs and data files; empty for a value outside the enumeration.
constexpr std::string_view ToString(IncrementalUpdateType value) {
  switch (value) {
    case IncrementalUpdateType::Multiplier:
      return "Multiplier";
    case IncrementalUpdateType::Increase:
      return "Increase";
    case IncrementalUpdateType::CostList:
      return "CostList";
  }
  return {};
}
