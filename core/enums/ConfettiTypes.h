#pragma once
// Confetti bursts.
// Saves, data tables and analytics may hold these numbers: never reorder or renumber.
#include <string_view>

enum class ConfettiTypes : int {
  Directional = 0,
  Explosion = 1,
  Fountain = 2,
};

// Member name for logs and data files; empty for a value outside the enumeration.
constexpr std::string_view ToString(ConfettiTypes value) {
  switch (value) {
    case ConfettiTypes::Directional:
      return "Directional";
    case ConfettiTypes::Explosion:
      return "Explosion";
    case ConfettiTypes::Fountain:
      return "Fountain";
  }
  return {};
}
