#pragma once
// The hand guide the HUD shows before the first touch.
// Saves, data tables and analytics may hold these numbers: never reorder or renumber.
#include <string_view>

enum class GuideTypes : int {
  Swipe = 0,
  Infinity = 1,
  None = 2,
};

// Member name for logs and data files; empty for a value outside the enumeration.
constexpr std::string_view ToString(GuideTypes value) {
  switch (value) {
    case GuideTypes::Swipe:
      return "Swipe";
    case GuideTypes::Infinity:
      return "Infinity";
    case GuideTypes::None:
      return "None";
  }
  return {};
}
