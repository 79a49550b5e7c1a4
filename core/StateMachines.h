#pragma once
// Animator trigger names of the player's character.

struct StateMachines {
  StateMachines() = delete;

  static constexpr const char* IDLE = "Idle";
  static constexpr const char* RUN = "Run";
  static constexpr const char* DIE = "Die";
  static constexpr const char* WIN = "Win";
  static constexpr const char* FAIL = "Fail";
};
