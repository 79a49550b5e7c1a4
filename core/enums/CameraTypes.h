#pragma once
// Camera rigs.
// Saves, data tables and analytics may hold these numbers: never reorder or renumber.
#include <string_view>

enum class CameraTypes : int {
  Platform = 0,
  MiniGame = 1,
  LevelEnd = 2,
};

// Member name for logs and data files; empty for a value outside the enumeration.
constexpr std::string_view ToString(CameraTypes value) {
  switch (value) {
    case CameraTypes::Platform:
      return "Platform";
    case CameraTypes::MiniGame:
      return "MiniGame";
    case CameraTypes::LevelEnd:
      return "LevelEnd";
  }
  return {};
}
