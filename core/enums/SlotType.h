#pragma once
// Kinds of floor slots.
// Saves, data tables and analytics may hold these numbers: never reorder or renumber.
#include <string_view>

enum class SlotType : int {
  Plus = 0,
  Minus = 1,
  Multiplier = 2,
  Gate = 3,
  LevelEnd = 4,
  Obstacle = 5,
};

// Member name for logs and data files; empty for a value outside the enumeration.
constexpr std::string_view ToString(SlotType value) {
  switch (value) {
    case SlotType::Plus:
      return "Plus";
    case SlotType::Minus:
      return "Minus";
    case SlotType::Multiplier:
      return "Multiplier";
    case SlotType::Gate:
      return "Gate";
    case SlotType::LevelEnd:
      return "LevelEnd";
    case SlotType::Obstacle:
      return "Obstacle";
  }
  return {};
}
