#pragma once
// Direction of a moving platform.
// Saves, data tables and analytics may hold these numbers: never reorder or renumber.
#include <string_view>

enum class MoveType : int {
  ToForward = 0,
  ToBack = 1,
  ToLeft = 2,
  ToRight = 3,
};

// Member name for logs and data files; empty for a value outside the enumeration.
constexpr std::string_view ToString(MoveType value) {
  switch (value) {
    case MoveType::ToForward:
      return "ToForward";
    case MoveType::ToBack:
      return "ToBack";
    case MoveType::ToLeft:
      return "ToLeft";
    case MoveType::ToRight:
      return "ToRight";
  }
  return {};
}
