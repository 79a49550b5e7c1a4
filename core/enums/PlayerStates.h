#pragma once
// Purchase state of a player entry in the saved record. MAX counts the states.
// Saves, data tables and analytics may hold these numbers: never reorder or renumber.
#include <string_view>

enum class PlayerStates : int {
  Selected = 0,
  Open = 1,
  Purchase = 2,
  MAX = 3,
};

// Member name for logs and data files; empty for a value outside the enumeration.
constexpr std::string_view ToString(PlayerStates value) {
  switch (value) {
    case PlayerStates::Selected:
      return "Selected";
    case PlayerStates::Open:
      return "Open";
    case PlayerStates::Purchase:
      return "Purchase";
    case PlayerStates::MAX:
      return "MAX";
  }
  return {};
}
