#pragma once
// Game state sounds. MAX sizes the clip table.
// Saves, data tables and analytics may hold these numbers: never reorder or renumber.
#include <string_view>

enum class GameStateSounds : int {
  Countdown = 0,
  ReadyGo = 1,
  LevelSuccess = 2,
  LevelFinish = 3,
  MAX = 4,
};

// Member name for logs and data files; empty for a value outside the enumeration.
constexpr std::string_view ToString(GameStateSounds value) {
  switch (value) {
    case GameStateSounds::Countdown:
      return "Countdown";
    case GameStateSounds::ReadyGo:
      return "ReadyGo";
    case GameStateSounds::LevelSuccess:
      return "LevelSuccess";
    case GameStateSounds::LevelFinish:
      return "LevelFinish";
    case GameStateSounds::MAX:
      return "MAX";
  }
  return {};
}
