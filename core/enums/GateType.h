#pragma once
// What an unlocked gate changes on the machine.
// Saves, data tables and analytics may hold these numbers: never reorder or renumber.
#include <string_view>

enum class GateType : int {
  Rate = 0,
  Width = 1,
  Length = 2,
  Range = 3,
};

// Member name for logs and data files; empty for a value outside the enumeration.
constexpr std::string_view ToString(GateType value) {
  switch (value) {
    case GateType::Rate:
      return "Rate";
    case GateType::Width:
      return "Width";
    case GateType::Length:
      return "Length";
    case GateType::Range:
      return "Range";
  }
  return {};
}
