#pragma once
// Machine stamp and money-gun shot sounds.
// Saves, data tables and analytics may hold these numbers: never reorder or renumber.
#include <string_view>

enum class SFXSounds : int {
  Stamp = 0,
  Shoot = 1,
};

// Member name for logs and data files; empty for a value outside the enumeration.
constexpr std::string_view ToString(SFXSounds value) {
  switch (value) {
    case SFXSounds::Stamp:
      return "Stamp";
    case SFXSounds::Shoot:
      return "Shoot";
  }
  return {};
}
