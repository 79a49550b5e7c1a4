/*
 * Holds the event names as compile-time constants, so that CustomEventManager refers to them by
 * identifier and a mistyped name fails to compile. Values that go with an event are not described
 * here; the sending method chooses them. An identifier may be renamed freely, since only the text
 * leaves the game.
 */
#pragma once
// Event names of the game's own catalogue, as the publisher's analytics SDK
// receives them. A wire format: never change a text.
namespace Kivra::Events {

struct CustomEventKeys {
  // A holder of constants only, so no object of it can be made.
  CustomEventKeys() = delete;

  static constexpr const char* INCREMENTAL_PRESS_COUNT_PURCHASED = "incremental_press_count_purchased";
  static constexpr const char* INCREMENTAL_INCOME_PURCHASED = "incremental_income_purchased";
  static constexpr const char* INCREMENTAL_STARTING_MONEY_PURCHASED = "incremental_starting_money_purchased";
  // This name and the next start with level_end_inc, unlike the three purchases above, though all
  // five are sent with an upgrade level and a flag.
  static constexpr const char* LEVEL_END_INC_FIRE_RATE_PURCHASED = "level_end_inc_fire_rate_purchased";
  static constexpr const char* LEVEL_END_INC_FIRE_POWER_PURCHASED = "level_end_inc_fire_power_purchased";
  static constexpr const char* LEVEL_END_GATE_REACHED = "level_end_gate_reached";
  static constexpr const char* GATE_UNLOCK_SUCCESS = "gate_unlock_success";
  static constexpr const char* DOUBLE_PRESS_BOOSTER_PURCHASED = "double_press_booster_purchased";
  static constexpr const char* DOUBLE_PRESS_OFFER_SHOWN = "double_press_offer_shown";
  static constexpr const char* DOUBLE_PRESS_OFFER_CLAIMED = "double_press_offer_claimed";
  static constexpr const char* DOUBLE_PRESS_OFFER_NO_THANKS_TAPPED = "double_press_offer_no_thanks_tapped";
  // The tapped and completed events are sent with a type parameter, the impression between them
  // without one.
  static constexpr const char* RW_AD_TAPPED = "rw_ad_tapped";
  static constexpr const char* RW_AD_IMPRESSION = "rw_ad_impression";
  static constexpr const char* RW_AD_COMPLETED = "rw_ad_completed";
  static constexpr const char* INT_AD_TAPPED = "int_ad_tapped";
  static constexpr const char* INT_AD_IMPRESSION = "int_ad_impression";
  // Offers come in threes: shown, then claimed or declined. A new offer needs all three names for
  // its outcomes to be told apart.
  static constexpr const char* NEW_MACHINE_OFFER_SHOWN = "new_machine_offer_shown";
  static constexpr const char* NEW_MACHINE_OFFER_CLAIMED = "new_machine_offer_claimed";
  static constexpr const char* NEW_MACHINE_OFFER_NO_THANKS_TAPPED = "new_machine_offer_no_thanks_tapped";
  static constexpr const char* NEW_PIPE_OFFER_SHOWN = "new_pipe_offer_shown";
  static constexpr const char* NEW_PIPE_OFFER_CLAIMED = "new_pipe_offer_claimed";
  static constexpr const char* NEW_PIPE_OFFER_NO_THANKS_TAPPED = "new_pipe_offer_no_thanks_tapped";
  static constexpr const char* KEY_COLLECTED = "key_collected";
  static constexpr const char* MONEY_GUN_CHEST_OFFER_SHOWN = "money_gun_chest_offer_shown";
  // The identifier leaves out OFFER but the text keeps it, here and in the next constant. Copy the
  // text, not the identifier, when looking for these events in recorded data.
  static constexpr const char* MONEY_GUN_CHEST_CLAIMED = "money_gun_chest_offer_claimed";
  static constexpr const char* MONEY_GUN_CHEST_NO_THANKS_TAPPED = "money_gun_chest_offer_no_thanks_tapped";
  // Tapped and claimed are separate events, so a tap that never leads to a claim remains visible.
  static constexpr const char* LEVEL_END_CLAIM_MULTIPLIER_TAPPED = "level_end_claim_multiplier_tapped";
  static constexpr const char* LEVEL_END_CLAIM_MULTIPLIER_CLAIMED = "level_end_claim_multiplier_claimed";
  static constexpr const char* LEVEL_END_CLAIM_MULTIPLIER_NO_THANKS_TAPPED =
      "level_end_claim_multiplier_no_thanks_tapped";
  static constexpr const char* MINI_GAME_FILL_STATUS = "mini_game_fill_status";
  static constexpr const char* MILESTONE_MONEY_GUN = "milestone_money_gun";
};

}  // namespace Kivra::Events
