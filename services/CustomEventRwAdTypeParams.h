#pragma once
// The "type" parameter of the rewarded-advertisement events: one value per
// place in the game that offers a rewarded advertisement.
namespace Kivra::Events {

struct CustomEventRwAdTypeParams {
  CustomEventRwAdTypeParams() = delete;

  static constexpr const char* TYPE = "type";

  static constexpr const char* INC_PRESS_COUNT = "inc_press_count";
  static constexpr const char* INC_STARTING_MONEY = "inc_starting_money";
  static constexpr const char* INC_INCOME = "inc_income";
  static constexpr const char* LEVEL_END_INC_FIRE_RATE = "level_end_inc_fire_rate";
  static constexpr const char* LEVEL_END_INC_FIRE_POWER = "level_end_inc_fire_power";
  static constexpr const char* DOUBLE_PRESS_BOOSTER = "double_press_booster";
  static constexpr const char* DOUBLE_PRESS_OFFER = "double_press_offer";
  static constexpr const char* NEW_MACHINE_OFFER = "new_machine_offer";
  static constexpr const char* NEW_PIPE = "new_pipe";
  static constexpr const char* MONEY_GUN_CHEST = "money_gun_chest";
  static constexpr const char* LEVEL_END_CLAIM = "level_end_claim";
};

}  // namespace Kivra::Events
