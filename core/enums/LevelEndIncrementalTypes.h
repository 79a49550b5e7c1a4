#pragma once
// Money-gun upgrades offered on the level-end panel.
// Saves, data tables and analytics may hold these numbers: never reorder or renumber.
#include <string_view>

enum class LevelEndIncrementalTypes : int {
  FirePower = 0,
  FireRate = 1,
};

// Member name for logs and data files; empty for a value outside the enumeration.
constexpr std::string_view ToString(LevelEndIncrementalTypes value) {
  switch (value) {
    case LevelEndIncrementalTypes::FirePower:
      return "FirePower";
    case LevelEndIncrementalTypes::FireRate:
      return "FireRate";
  }
  return {};
}
