#pragma once
// Kinds of level-end steps (kept for completeness; nothing stores them).
// Saves, data tables and analytics may hold these numbers: never reorder or renumber.
#include <string_view>

enum class LevelEndStepTypes : int {
  NewMachineProgress = 0,
  LevelComplete = 1,
};

// Member name for logs and data files; empty for a value outside the enumeration.
constexpr std::string_view ToString(LevelEndStepTypes value) {
  switch (value) {
    case LevelEndStepTypes::NewMachineProgress:
      return "NewMachineProgress";
    case LevelEndStepTypes::LevelComplete:
      return "LevelComplete";
  }
  return {};
}
