#pragma once
// States of the player's animator-driven state machine.
// Saves, data tables and analytics may hold these numbers: never reorder or renumber.
#include <string_view>

enum class CharacterStates : int {
  Idle = 0,
  Run = 1,
  Die = 2,
  Win = 3,
  Fail = 4,
  General = 5,
};

// Member name for logs and data files; empty for a value outside the enumeration.
constexpr std::string_view ToString(CharacterStates value) {
  switch (value) {
    case CharacterStates::Idle:
      return "Idle";
    case CharacterStates::Run:
      return "Run";
    case CharacterStates::Die:
      return "Die";
    case CharacterStates::Win:
      return "Win";
    case CharacterStates::Fail:
      return "Fail";
    case CharacterStates::General:
      return "General";
  }
  return {};
}
