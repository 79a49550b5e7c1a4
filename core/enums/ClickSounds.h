#pragma once
// Button sounds. MAX sizes the clip table.
// Saves, data tables and analytics may hold these numbers: never reorder or renumber.
#include <string_view>

enum class ClickSounds : int {
  Click = 0,
  Purchase = 1,
  Upgrade = 2,
  MAX = 3,
};

// Member name for logs and data files; empty for a value outside the enumeration.
constexpr std::string_view ToString(ClickSounds value) {
  switch (value) {
    case ClickSounds::Click:
      return "Click";
    case ClickSounds::Purchase:
      return "Purchase";
    case ClickSounds::Upgrade:
      return "Upgrade";
    case ClickSounds::MAX:
      return "MAX";
  }
  return {};
}
