#pragma once
// Player sounds. MAX sizes the clip table.
// Saves, data tables and analytics may hold these numbers: never reorder or renumber.
#include <string_view>

enum class PlayerInteractionSounds : int {
  Fail = 0,
  OnFire = 1,
  LevelWin = 2,
  MAX = 3,
};

// Member name for logs and data files; empty for a value outside the enumeration.
constexpr std::string_view ToString(PlayerInteractionSounds value) {
  switch (value) {
    case PlayerInteractionSounds::Fail:
      return "Fail";
    case PlayerInteractionSounds::OnFire:
      return "OnFire";
    case PlayerInteractionSounds::LevelWin:
      return "LevelWin";
    case PlayerInteractionSounds::MAX:
      return "MAX";
  }
  return {};
}
