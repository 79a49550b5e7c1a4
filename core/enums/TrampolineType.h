#pragma once
// Whether a trampoline helps or hurts the machine.
// Saves, data tables and analytics may hold these numbers: never reorder or renumber.
#include <string_view>

enum class TrampolineType : int {
  Positive = 0,
  Negative = 1,
};

// Member name for logs and data files; empty for a value outside the enumeration.
constexpr std::string_view ToString(TrampolineType value) {
  switch (value) {
    case TrampolineType::Positive:
      return "Positive";
    case TrampolineType::Negative:
      return "Negative";
  }
  return {};
}
