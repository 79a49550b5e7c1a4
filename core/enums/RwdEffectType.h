#pragma once
// Rewarded-advertisement effect levels; these numbers index the saved levels.
// Saves, data tables and analytics may hold these numbers: never reorder or renumber.
#include <string_view>

enum class RwdEffectType : int {
  None = 0,
  Milestone = 1,
  Gate = 2,
  IncrementalStartValue = 3,
};

// Member name for logs and data files; empty for a value outside the enumeration.
constexpr std::string_view ToString(RwdEffectType value) {
  switch (value) {
    case RwdEffectType::None:
      return "None";
    case RwdEffectType::Milestone:
      return "Milestone";
    case RwdEffectType::Gate:
      return "Gate";
    case RwdEffectType::IncrementalStartValue:
      return "IncrementalStartValue";
  }
  return {};
}
