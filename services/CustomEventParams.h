#pragma once
// Parameter keys of the game's own events. A wire format: never change a text.
namespace Kivra::Events {

struct CustomEventParams {
  CustomEventParams() = delete;

  static constexpr const char* ID = "id";
  static constexpr const char* COUNT = "count";
  static constexpr const char* UPGRADE_LEVEL = "upgrade_level";
  static constexpr const char* BOOSTER_LEVEL = "booster_level";
  static constexpr const char* GATE_NUMBER = "gate_number";
  static constexpr const char* IS_RWD = "is_rwd";
  static constexpr const char* BASE_VALUE = "base_earned_value";
  static constexpr const char* MULTIPLIER = "multiplier";
  static constexpr const char* STATUS = "status";
};

}  // namespace Kivra::Events
