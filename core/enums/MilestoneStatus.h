#pragma once
// Milestone result. The same numbers go out as the fill status to analytics;
// MAX counts the results.
// Saves, data tables and analytics may hold these numbers: never reorder or renumber.
#include <string_view>

enum class MilestoneStatus : int {
  BelowAverage = 0,
  OverAverage = 1,
  BestPerformance = 2,
  MAX = 3,
};

// Member name for logs and data files; empty for a value outside the enumeration.
constexpr std::string_view ToString(MilestoneStatus value) {
  switch (value) {
    case MilestoneStatus::BelowAverage:
      return "BelowAverage";
    case MilestoneStatus::OverAverage:
      return "OverAverage";
    case MilestoneStatus::BestPerformance:
      return "BestPerformance";
    case MilestoneStatus::MAX:
      return "MAX";
  }
  return {};
}
