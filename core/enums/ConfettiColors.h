#pragma once
// Confetti palettes; the effect lists are ordered by these numbers.
// Saves, data tables and analytics may hold these numbers: never reorder or renumber.
#include <string_view>

enum class ConfettiColors : int {
  Green = 0,
  Halloween = 1,
  Magic = 2,
  Purple = 3,
  Rainbow = 4,
  Romantic = 5,
};

// Member name for logs and data files; empty for a value outside the enumeration.
constexpr std::string_view ToString(ConfettiColors value) {
  switch (value) {
    case ConfettiColors::Green:
      return "Green";
    case ConfettiColors::Halloween:
      return "Halloween";
    case ConfettiColors::Magic:
      return "Magic";
    case ConfettiColors::Purple:
      return "Purple";
    case ConfettiColors::Rainbow:
      return "Rainbow";
    case ConfettiColors::Romantic:
      return "Romantic";
  }
  return {};
}
