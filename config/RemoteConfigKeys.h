/*
 * Maps C++ identifiers to the exact strings used to look up configuration values, again as
 * constants only. A lookup takes the text from here and its fallback from the constant of the same
 * name in DefaultConfigValues; both structs list the same names in the same order, which makes a
 * gap easy to spot. A key's text says nothing binding about its value type, so the type of the
 * matching default is the guide: bool, int, float or comma-separated text.
 */
#pragma once
// The remote configuration keys, one constant per key holding its text. The texts are the
// server's keys: never change them (version suffixes and spellings included).

namespace Kivra::RemoteConfig {

// Cannot be instantiated; it only scopes the names. The members point to string literals, which
// live for the whole program and need no freeing. Compare them by content, since == on two const
// char* values compares addresses.
struct RemoteConfigKeys {
  RemoteConfigKeys() = delete;

  static constexpr const char* IS_TOVRIN_ON = "IsTovrinOn";
  // Most texts are the constant's name in capitalised words, but this one carries a suffix, as do
  // four others: RECURRING_LEVELS_ORDER, GATE_BASE_MULTIPLIER_LIST, NEW_MACHINE_OFFER_ORDER and
  // NEW_MACHINE_NEW_PART_LIST. The text therefore cannot be generated from the identifier.
  static constexpr const char* UNIQUE_LEVELS_ORDER = "UniqueLevelsOrderV24";
  static constexpr const char* RECURRING_LEVELS_ORDER = "RecurringLevelsOrderV24";
  static constexpr const char* FORWARD_SPEED = "ForwardSpeed";
  static constexpr const char* LEVEL_END_FORWARD_SPEED = "LevelEndForwardSpeed";
  static constexpr const char* SWIPE_SPEED = "SwipeSpeed";
  static constexpr const char* MINI_GAME_FORWARD_SPEED = "MiniGameForwardSpeed";
  static constexpr const char* MINI_GAME_SWIPE_SPEED = "MiniGameSwipeSpeed";
  static constexpr const char* LEVEL_END_GATE_VALUE_LIST = "LevelEndGateValueList";
  static constexpr const char* LEVEL_END_RANDOMIZATION_START_INDEX = "LevelEndRandomizationStartIndex";
  static constexpr const char* IS_INC_PRESS_COUNT_RW_ON = "IsIncPressCountRwOn";
  static constexpr const char* INC_PRESS_COUNT_PRICING_COEFF_LIST = "IncPressCountPricingCoeffList";
  // Easily confused with IS_STARTING_MONEY_INCREMENTAL_ON at the end of the struct. They are
  // separate keys with separate defaults, both true, so changing one leaves the other as it was.
  static constexpr const char* IS_INC_STARTING_MONEY_RW_ON = "IsIncStartingMoneyRwOn";
  static constexpr const char* INC_STARTING_MONEY_PRICING_COEFF_LIST = "IncStartingMoneyPricingCoeffList";
  // Starting money has an increase amount but no start value key, unlike income, fire power and
  // fire rate, which have both a start and an increase.
  static constexpr const char* INC_STARTING_MONEY_INCREASE_AMOUNT = "IncStartingMoneyIncreaseAmount";
  static constexpr const char* IS_INC_INCOME_RW_ON = "IsIncIncomeRwOn";
  static constexpr const char* INC_INCOME_PRICING_COEFF_LIST = "IncIncomePricingCoeffList";
  static constexpr const char* INC_INCOME_START_VALUE = "IncIncomeStartValue";
  static constexpr const char* INC_INCOME_INCREASE_AMOUNT = "IncIncomeIncreaseAmount";
  static constexpr const char* IS_LEVEL_END_INC_ON = "IsLevelEndIncOn";
  static constexpr const char* FIRE_POWER_PURCHASE_STATE = "FirePowerPurchaseState";
  static constexpr const char* FIRE_POWER_COEFF_LIST = "FirePowerCoeffList";
  static constexpr const char* FIRE_POWER_START_VALUE = "FirePowerStartValue";
  // Fire power's start and increase have int defaults, while the fire rate pair below has float
  // ones. Reading the rate increase as an integer would turn its default of 0.01 into 0.
  static constexpr const char* FIRE_POWER_INCREASE_AMOUNT = "FirePowerIncreaseAmount";
  static constexpr const char* FIRE_RATE_PURCHASE_STATE = "FireRatePurchaseState";
  static constexpr const char* FIRE_RATE_COEFF_LIST = "FireRateCoeffList";
  static constexpr const char* FIRE_RATE_START_VALUE = "FireRateStartValue";
  static constexpr const char* FIRE_RATE_INCREASE_RATIO = "FireRateIncreaseRatio";
  static constexpr const char* IS_CLAIM_MULTIPLIER_ON = "IsClaimMultiplierOn";
  static constexpr const char* CLAIM_MULTIPLIER_VALUES = "ClaimMultiplierValues";
  static constexpr const char* GATE_BASE_AMOUNT_LIST = "GateBaseAmountList";
  static constexpr const char* GATE_RECURRING_MULTIPLIER_LIST = "GateRecurringMultiplierList";
  // The only one of the three gate list keys with a suffix; the two above have none.
  static constexpr const char* GATE_BASE_MULTIPLIER_LIST = "GateBaseMultiplierListV24";
  static constexpr const char* GATE_HARDNESS_ACTIVATION_LEVEL_COUNT_AFTER_LAST_PRESS_COUNT_PURCHASED =
      "GateHardnessActivationLevelCountAfterLastPressCountPurchased";
  static constexpr const char* GATE_HARDNESS_MULTIPLIER_AFTER_LAST_PRESS_COUNT_PURCHASED =
      "GateHardnessMultiplierAfterLastPressCountPurchased";
  static constexpr const char* SILO_UNLOCK_AMOUNT_LIST = "SiloUnlockAmountList";
  static constexpr const char* MINI_GAME_GUN_SHOOT_FREQUENCY_LIST = "MiniGameGunShootFrequencyList";
  static constexpr const char* MINI_GAME_START_DELAY_TIME = "MiniGameStartDelayTime";
  // A list, kept as text even though its default holds the single entry "0.6". The similarly named
  // MINI_GAME_AVERAGE_MULTIPLIER is one float. The two BEST keys below differ in the same way.
  static constexpr const char* LEVEL_BASED_MINI_GAME_AVERAGE_VALUE_LIST = "LevelBasedMiniGameAverageValueList";
  static constexpr const char* MINI_GAME_AVERAGE_MULTIPLIER = "MiniGameAverageMultiplier";
  static constexpr const char* LEVEL_BASED_MINI_GAME_BEST_VALUE_LIST = "LevelBasedMiniGameBestValueList";
  static constexpr const char* MINI_GAME_BEST_MULTIPLIER = "MiniGameBestMultiplier";
  static constexpr const char* IS_NEW_MACHINE_OFFER_ON = "IsNewMachineOfferOn";
  static constexpr const char* NEW_MACHINE_OFFER_LEVELS = "NewMachineOfferLevels";
  // This key and the part list below share the V23 suffix, while NEW_MACHINE_OFFER_LEVELS above
  // has none. Their defaults both have 17 entries, so compare the lengths when either value
  // changes.
  static constexpr const char* NEW_MACHINE_OFFER_ORDER = "NewMachineOfferOrderV23";
  static constexpr const char* NEW_MACHINE_NEW_PART_LIST = "NewMachineNewPartListV23";
  static constexpr const char* NEW_MACHINE_PRESS_RATE_RATIO = "NewMachinePressRateRatio";
  static constexpr const char* IS_BANNER_ON = "IsBannerOn";
  static constexpr const char* IS_INTER_ON = "IsInterOn";
  static constexpr const char* DEFAULT_INTER_TIMER = "DefaultInterTimer";
  static constexpr const char* NO_THANKS_TIMER = "NoThanksTimer";
  static constexpr const char* FIRST_INSTALL_INTER_TIMER = "FirstInstallInterTimer";
  static constexpr const char* NEW_SESSION_INTER_TIMER = "NewSessionInterTimer";
  static constexpr const char* AFTER_RW_INTER_TIMER = "AfterRwInterTimer";
  static constexpr const char* IS_NEW_PIPE_OFFER_ON = "IsNewPipeOfferOn";
  static constexpr const char* NEW_PIPE_LEVELS = "NewPipeLevels";
  static constexpr const char* NEW_PIPE_OFFER_ORDER = "NewPipeOfferOrder";
  static constexpr const char* NEW_PIPE_MONEY_EFFECT_RATIO = "NewPipeMoneyEffectRatio";
  // An int like the other two purchase state keys, not a flag: its default is -1 where theirs is
  // 1. In this set, on/off keys are the ones whose names start with IS_.
  static constexpr const char* DOUBLE_PRESS_PURCHASE_STATE = "DoublePressPurchaseState";
  static constexpr const char* DOUBLE_PRESS_COEFF_LIST = "DoublePressCoeffList";
  static constexpr const char* DOUBLE_PRESS_GATE_BASE_EFFECT_RATIO = "DoublePressGateBaseEffectRatio";
  static constexpr const char* DOUBLE_PRESS_SILO_UNLOCK_EFFECT_RATIO = "DoublePressSiloUnlockEffectRatio";
  // A single int, 3 by default, whereas DOUBLE_PRESS_GATE_LEVELS below is list text whose default
  // happens to contain just "5".
  static constexpr const char* DOUBLE_PRESS_ACTIVATION_LEVEL = "DoublePressActivationLevel";
  static constexpr const char* DOUBLE_PRESS_GATE_LEVELS = "DoublePressGateLevels";
  static constexpr const char* IS_MONEY_GUN_KEY_OFFER_ON = "IsMoneyGunKeyOfferOn";
  static constexpr const char* MONEY_GUN_KEY_LEVELS = "MoneyGunKeyLevels";
  static constexpr const char* IS_RATE_US_ON = "IsRateUsOn";
  static constexpr const char* MILESTONE_RW_EFFECT_VALUE_LIST = "MilestoneRwEffectValueList";
  static constexpr const char* GATE_RW_EFFECT_VALUE_LIST = "GateRwEffectValueList";
  static constexpr const char* INCREMENTAL_RW_EFFECT_VALUE_LIST = "IncrementalRwEffectValueList";
  // Goes with the level count below: the defaults are a factor of 0.8 and a count of 2.
  static constexpr const char* GATE_BASE_AFTER_RW_BOOST_MULTIPLIER = "GateBaseAfterRwBoostMultiplier";
  static constexpr const char* GATE_BASE_AFTER_RW_BOOST_LEVEL_COUNT = "GateBaseAfterRwBoostLevelCount";
  static constexpr const char* IS_CREATIVE_PANEL_ON = "IsCreativePanelOn";
  static constexpr const char* IS_STARTING_MONEY_INCREMENTAL_ON = "IsStartingMoneyIncrementalOn";
};

}  // namespace Kivra::RemoteConfig
