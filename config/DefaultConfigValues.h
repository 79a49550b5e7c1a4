/*
 * Supplies compile-time fallback values as plain constants, with no code that runs and no state.
 * Each constant has a namesake in RemoteConfigKeys, so a key's text and its fallback are found
 * under one identifier; nothing here enforces that pairing, so add, rename or remove both
 * together. Flags are bool, single numbers are int or float, and lists stay unparsed text, which
 * leaves splitting and number conversion to the reader of the value.
 */
#pragma once
// The compiled-in default of every remote configuration key, used when the key is absent
// or its value cannot be used. Lists are kept as the comma-separated text the server sends.

namespace Kivra::RemoteConfig {

// Used only as a scope: the deleted constructor stops anyone from creating an instance. Static
// constexpr members are implicitly inline from C++17 on, so the header can be included in many
// source files without separate definitions.
struct DefaultConfigValues {
  DefaultConfigValues() = delete;

  static constexpr bool IS_TOVRIN_ON = false;
  static constexpr const char* UNIQUE_LEVELS_ORDER = "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21";
  // Not a plain range: it runs 12 to 21, then 5, 6, 7, 2, 9, 10, 11. Level 2 stands between 7 and
  // 9, and 1, 3, 4 and 8 do not occur, so keep the sequence as written instead of sorting it.
  static constexpr const char* RECURRING_LEVELS_ORDER = "12,13,14,15,16,17,18,19,20,21,5,6,7,2,9,10,11";
  static constexpr float FORWARD_SPEED = 4.5f;
  static constexpr float LEVEL_END_FORWARD_SPEED = 6.5f;
  static constexpr float SWIPE_SPEED = 0.02f;
  static constexpr float MINI_GAME_FORWARD_SPEED = 1.1f;
  static constexpr float MINI_GAME_SWIPE_SPEED = 0.005f;
  // Adjacent literals are joined with nothing between them, so the comma that ends the first line
  // is needed: without it 700000 and 800000 would become the single number 700000800000. The same
  // holds for the other lists split over lines. The 30 values rise strictly.
  static constexpr const char* LEVEL_END_GATE_VALUE_LIST =
      "40,80,160,300,600,1200,3500,6000,9000,10000,20000,30000,40000,80000,160000,200000,400000,500000,600000,700000,"
      "800000,900000,1000000,2000000,3000000,4000000,5000000,6000000,7000000,8000000";
  static constexpr int LEVEL_END_RANDOMIZATION_START_INDEX = 3;
  static constexpr bool IS_INC_PRESS_COUNT_RW_ON = true;
  static constexpr const char* INC_PRESS_COUNT_PRICING_COEFF_LIST = "1200,700,420";
  static constexpr bool IS_INC_STARTING_MONEY_RW_ON = true;
  static constexpr const char* INC_STARTING_MONEY_PRICING_COEFF_LIST = "600,500,300";
  static constexpr float INC_STARTING_MONEY_INCREASE_AMOUNT = 300.0f;
  static constexpr bool IS_INC_INCOME_RW_ON = true;
  static constexpr const char* INC_INCOME_PRICING_COEFF_LIST = "1000,500,290";
  static constexpr float INC_INCOME_START_VALUE = 1.1f;
  static constexpr float INC_INCOME_INCREASE_AMOUNT = 0.1f;
  static constexpr bool IS_LEVEL_END_INC_ON = true;
  static constexpr int FIRE_POWER_PURCHASE_STATE = 1;
  static constexpr const char* FIRE_POWER_COEFF_LIST = "1000,500,290";
  static constexpr int FIRE_POWER_START_VALUE = 0;
  static constexpr int FIRE_POWER_INCREASE_AMOUNT = 1;
  static constexpr int FIRE_RATE_PURCHASE_STATE = 1;
  static constexpr const char* FIRE_RATE_COEFF_LIST = "1000,500,290";
  static constexpr float FIRE_RATE_START_VALUE = 0.0f;
  static constexpr float FIRE_RATE_INCREASE_RATIO = 0.01f;
  static constexpr bool IS_CLAIM_MULTIPLIER_ON = true;
  // The one list here with a blank after each comma, so whatever splits it has to accept entries
  // such as " 3".
  static constexpr const char* CLAIM_MULTIPLIER_VALUES = "2, 3, 5, 3, 2";
  // Has 21 entries, as many as UNIQUE_LEVELS_ORDER. The amounts go up and down, so their position
  // matters.
  static constexpr const char* GATE_BASE_AMOUNT_LIST =
      "150,100,100,70,170,90,190,100,150,150,190,200,240,330,220,400,370,320,270,200,200";
  // Each factor is about 1.09 times the one before (1.090, 1.188, 1.295), except the fourth: 1.341
  // is only about 1.036 times 1.295.
  static constexpr const char* GATE_RECURRING_MULTIPLIER_LIST =
      "1.090,1.188,1.295,1.341,1.462,1.593,1.737,1.893,2.063,2.249,2.451,2.672,2.913";
  static constexpr const char* GATE_BASE_MULTIPLIER_LIST = "1,1";
  static constexpr int GATE_HARDNESS_ACTIVATION_LEVEL_COUNT_AFTER_LAST_PRESS_COUNT_PURCHASED = 1;
  static constexpr float GATE_HARDNESS_MULTIPLIER_AFTER_LAST_PRESS_COUNT_PURCHASED = 1.15f;
  static constexpr const char* SILO_UNLOCK_AMOUNT_LIST = "0,1000,3000,6000,10000,15000,20000,25000,30000,400000";
  static constexpr const char* MINI_GAME_GUN_SHOOT_FREQUENCY_LIST = "0.5,0.45,0.45,0.40,0.40,0.35,0.35,0.35,0.30,0.30";
  static constexpr float MINI_GAME_START_DELAY_TIME = 0.65f;
  static constexpr const char* LEVEL_BASED_MINI_GAME_AVERAGE_VALUE_LIST = "0.6";
  static constexpr float MINI_GAME_AVERAGE_MULTIPLIER = 1.2f;
  static constexpr const char* LEVEL_BASED_MINI_GAME_BEST_VALUE_LIST = "0.95";
  static constexpr float MINI_GAME_BEST_MULTIPLIER = 2.0f;
  static constexpr bool IS_NEW_MACHINE_OFFER_ON = true;
  // Shares no level with NEW_PIPE_LEVELS or MONEY_GUN_KEY_LEVELS; check all three lists when
  // moving a level if they are to stay disjoint. Its 24 levels outnumber the 17 entries of
  // NEW_MACHINE_OFFER_ORDER.
  static constexpr const char* NEW_MACHINE_OFFER_LEVELS =
      "5,10,20,30,40,50,60,66,71,76,86,96,106,116,126,132,137,142,152,162,172,182,192,198";
  static constexpr const char* NEW_MACHINE_OFFER_ORDER = "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17";
  // Holds 17 zero-or-one flags, the same length as NEW_MACHINE_OFFER_ORDER.
  static constexpr const char* NEW_MACHINE_NEW_PART_LIST = "0,0,1,0,1,0,1,0,0,1,0,0,1,0,1,0,1";
  static constexpr float NEW_MACHINE_PRESS_RATE_RATIO = 0.05f;
  static constexpr bool IS_BANNER_ON = true;
  static constexpr bool IS_INTER_ON = true;
  static constexpr int DEFAULT_INTER_TIMER = 30;
  static constexpr int NO_THANKS_TIMER = 2;
  static constexpr int FIRST_INSTALL_INTER_TIMER = 150;
  static constexpr int NEW_SESSION_INTER_TIMER = 60;
  static constexpr int AFTER_RW_INTER_TIMER = 40;
  static constexpr bool IS_NEW_PIPE_OFFER_ON = true;
  static constexpr const char* NEW_PIPE_LEVELS =
      "8,13,18,23,28,33,38,43,48,53,59,64,74,79,84,89,94,99,104,109,114,119,125,130,140,145,150,155,160,165,170,175,"
      "180,185,191,196";
  static constexpr const char* NEW_PIPE_OFFER_ORDER = "1,2,3,4,5,6,7,8,9,10";
  static constexpr float NEW_PIPE_MONEY_EFFECT_RATIO = 0.035f;
  // The only negative default, so the value has to be read as a signed number.
  static constexpr int DOUBLE_PRESS_PURCHASE_STATE = -1;
  static constexpr const char* DOUBLE_PRESS_COEFF_LIST = "600,500,100";
  static constexpr float DOUBLE_PRESS_GATE_BASE_EFFECT_RATIO = 1.8f;
  static constexpr float DOUBLE_PRESS_SILO_UNLOCK_EFFECT_RATIO = 1.7f;
  static constexpr int DOUBLE_PRESS_ACTIVATION_LEVEL = 3;
  static constexpr const char* DOUBLE_PRESS_GATE_LEVELS = "5";
  static constexpr bool IS_MONEY_GUN_KEY_OFFER_ON = true;
  static constexpr const char* MONEY_GUN_KEY_LEVELS =
      "2,6,9,11,14,16,17,19,22,24,27,32,34,37,42,44,47,51,52,56,58,61,63,65,68,72,75,77,80,82,83,85,88,90,93,98,100,"
      "103,108,110,113,117,118,122,124,127,129,131,134,138,141,143,146,148,149,151,154,156,159,164,169,174,176,179,183,"
      "184,188,190,193,195,197";
  static constexpr bool IS_RATE_US_ON = true;
  // This list and the two below have 11 entries each and start at 1, which leaves a multiplied
  // amount unchanged.
  static constexpr const char* MILESTONE_RW_EFFECT_VALUE_LIST = "1.0,1.07,1.09,1.13,1.17,2.0,2.2,2.25,2.28,2.30,2.33";
  static constexpr const char* GATE_RW_EFFECT_VALUE_LIST = "1.0,1.05,1.06,1.08,1.1,1.15,1.2,1.25,1.28,1.30,1.33";
  static constexpr const char* INCREMENTAL_RW_EFFECT_VALUE_LIST = "1,2,3,3.5,4.0,4.5,5.5,5.9,6.5,6.8,8.0";
  // Below 1, so multiplying by it lowers an amount: 200 becomes 160.
  static constexpr float GATE_BASE_AFTER_RW_BOOST_MULTIPLIER = 0.8f;
  static constexpr int GATE_BASE_AFTER_RW_BOOST_LEVEL_COUNT = 2;
  static constexpr bool IS_CREATIVE_PANEL_ON = false;
  static constexpr bool IS_STARTING_MONEY_INCREMENTAL_ON = true;
};

}  // namespace Kivra::RemoteConfig
