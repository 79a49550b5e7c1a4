#pragma once
// How a run is started and steered: chosen in the game options.
// Saves, data tables and analytics may hold these numbers: never reorder or renumber.
#include <string_view>

enum class GameMechanics : int {
  Swipe = 0,
  Tap = 1,
  TapOnTime = 2,
  Other = 3,
};

// Member name for logs and data files; empty for a value outside the enumeration.
constexpr std::string_view ToString(GameMechanics value) {
  switch (value) {
    case GameMechanics::Swipe:
      return "Swipe";
    case GameMechanics::Tap:
      return "Tap";
    case GameMechanics::TapOnTime:
      return "TapOnTime";
    case GameMechanics::Other:
      return "Other";
  }
  return {};
}
