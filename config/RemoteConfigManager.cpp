/*
 * Loads the tuning values from the remote configuration store into fields, and answers lookups
 * from those fields without going back to the store. Initialize takes the store pointer and runs
 * one loading group after another; each group fills its fields through ReadBool, ReadInt,
 * ReadFloat, ReadIntList or ReadFloatList. Scalars pass through UsableScalar and lists through
 * ReadList, which check the key's rule where one exists and fall back to the compiled-in default
 * when the stored text is refused. The accessors at the end pick single list elements, either
 * clamping the index or refusing it. The step count of the level-end track has to be set before
 * loading, because it decides how long the gate value list must be.
 */
#include "config/RemoteConfigManager.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <sstream>

#include "config/RemoteConfigKeys.h"
#include "config/RemoteConfigRules.h"
#include "platform/config/RemoteConfigStore.h"

namespace {

using Keys = Kivra::RemoteConfig::RemoteConfigKeys;
using Rules = Kivra::RemoteConfig::RemoteConfigRules;
using Defaults = Kivra::RemoteConfig::DefaultConfigValues;

// Splits on commas and hands each piece to parse, which returns an optional T. For "3,5" the first
// pass takes "3" and moves start to 2; the second finds no further comma, takes "5" and ends the
// loop. A text without a comma is one entry.
template <typename T, typename Parse>
std::optional<std::vector<T>> ParseList(std::string_view text, Parse parse) {
  std::vector<T> out;
  // The number of commas plus one is exactly the number of entries, so the vector does not
  // reallocate: "3,5,8" has two commas and reserves three.
  out.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), ',')) + 1);
  // Every ',' separates; nothing is trimmed or dropped, so ",," holds an empty entry.
  for (std::size_t start = 0;;) {
    const std::size_t comma = text.find(',', start);
    // With no comma left the count is npos, which makes substr run to the end of the text.
    const std::string_view entry = text.substr(start, comma == std::string_view::npos ? text.npos : comma - start);
    const std::optional<T> value = parse(entry);
    // One bad entry refuses the whole list. Skipping it would move the later entries forward, and
    // readers of these lists go by position.
    if (!value) return std::nullopt;
    out.push_back(*value);
    if (comma == std::string_view::npos) break;
    // After a trailing comma start equals the text length. substr still accepts that position and
    // yields an empty entry, so "1," goes round once more and parse decides on the empty piece.
    start = comma + 1;
  }
  return out;
}

// Reads one list key in two layers: the key's rule, if there is one, and then the parse and the
// entry count. minCount is what the code indexing the list relies on, so each caller passes the
// number that fits its readers.
template <typename T, typename Parse>
std::vector<T> ReadList(const engine::RemoteConfigStore& store, const char* key, const char* defaultText,
                        std::size_t minCount, Parse parse) {
  const std::string text = store.GetString(key, defaultText);
  const Rules::Rule* rule = Rules::Find(key);
  // The rule applies only to a key that the store holds; the compiled-in default is not measured
  // against it. minCount goes along so that the rule's verdict can take the required length into
  // account.
  const std::optional<std::string> problem =
      store.HasKey(key) && rule ? Rules::Problem(*rule, text, minCount) : std::nullopt;
  std::optional<std::vector<T>> list = ParseList<T>(text, parse);
  // The parse and length tests stand on their own beside the rule, so a key without a rule is
  // still refused when an entry fails or the list is short. The move hands the vector out of the
  // optional without copying it.
  if (!problem && list && list->size() >= minCount) return std::move(*list);
  spdlog::warn("RemoteConfigManager : \"{}\" value \"{}\": {}; using the default \"{}\"", key, text,
               problem ? *problem : "expected at least " + std::to_string(minCount) + " entries", defaultText);
  // A default that does not parse becomes an empty list here, which the length test below then
  // reports.
  std::vector<T> fallback = ParseList<T>(defaultText, parse).value_or(std::vector<T>{});
  if (fallback.size() < minCount) {
    // Only a scene whose level-end track is longer than the default list gets here.
    spdlog::error("RemoteConfigManager : the default of \"{}\" has {} entries, fewer than the {} the game needs", key,
                  fallback.size(), minCount);
  }
  // The default is returned even when it is too short. With a step count of 40 and the 30-entry
  // gate list, the error is logged and the caller receives 30 entries.
  return fallback;
}

// A scalar key's stored text when it came as a scalar and fits the key's rule;
// nullopt (with a warning naming the key) when it is present but unusable.
std::optional<std::string> UsableScalar(const engine::RemoteConfigStore& store, const char* key,
                                        const std::string& defaultShown) {
  // An absent key is the normal case and produces no warning; the caller simply uses its default.
  if (!store.HasKey(key)) return std::nullopt;
  const std::string text = store.GetString(key, "");
  std::optional<std::string> problem;
  // The type is tested before the rule, so a list is refused for its shape whatever its text looks
  // like. The rule is looked up in this branch only to word the expectation in the warning.
  if (store.TypeOf(key) == engine::RemoteConfigStore::ValueType::List) {
    const Rules::Rule* rule = Rules::Find(key);
    problem = "expected " + (rule ? Rules::Describe(*rule) : std::string("one value")) + ", got a list [" + text + "]";
  } else if (const Rules::Rule* rule = Rules::Find(key)) {
    problem = Rules::Problem(*rule, text);
  }
  // The result is still raw text; the calling reader converts it. A scalar whose key has no rule
  // gets this far unchecked.
  if (!problem) return text;
  spdlog::warn("RemoteConfigManager : \"{}\": {}; using the default {}", key, *problem, defaultShown);
  return std::nullopt;
}

// Index clamped into the list; lists are never empty once loaded, the guard
// only keeps a broken build from reading outside one.
float ClampedElement(const std::vector<float>& list, int index) {
  if (list.empty()) return 0.0f;
  // The last index is kept as a signed int so that clamp compares signed values. On a list of
  // five, index 12 gives element 4 and index -3 gives element 0; as an unsigned number, -3 would
  // become huge and select the last element.
  const int last = static_cast<int>(list.size()) - 1;
  return list[static_cast<std::size_t>(std::clamp(index, 0, last))];
}

}  // namespace

// Each group writes only its own fields and reads none that another group loaded, so the order of
// the calls decides the order of the warnings and not the values.
void RemoteConfigManager::Initialize(GameManager* gameManager) {
  CustomBehaviour::Initialize(gameManager);
  // Must come before the groups, since every reader they call dereferences mStore, which is null
  // until this point.
  mStore = &engine::RemoteConfigStore::Instance();
  InitializeDebuggingConfigs();
  InitializeLevelConfigs();
  InitializeInputConfigs();
  InitializeLevelEndConfigs();
  InitializeIncrementalConfigs();
  InitializeLevelEndUIConfings();
  InitializeGateConfigs();
  InitializeMinigameConfigs();
  InitializeNewMachineConfigs();
  InitializeAdConfigs();
  InitializeNewPipeConfigs();
  InitializeDoublePressConfigs();
  InitializeMoneyGunKeyConfigs();
  InitializeRateUsConfigs();
  InitializeRewardedEffectConfigs();
  InitializeCreativePanelConfigs();
  InitializeUIConfigs();
}

// Stored lists and compiled-in defaults go through the same ParseList and the same entry parser,
// so both follow one syntax.
std::optional<std::vector<int>> RemoteConfigManager::ParseIntList(std::string_view text) {
  return ParseList<int>(text, engine::RemoteConfigStore::ParseInt);
}

std::optional<std::vector<float>> RemoteConfigManager::ParseFloatList(std::string_view text) {
  return ParseList<float>(text, engine::RemoteConfigStore::ParseFloat);
}

// Dereferences mStore, so it can run only once Initialize has set the pointer. The same holds for
// the other Read methods.
std::vector<int> RemoteConfigManager::ReadIntList(const char* key, const char* defaultText,
                                                  std::size_t minCount) const {
  return ReadList<int>(*mStore, key, defaultText, minCount, engine::RemoteConfigStore::ParseInt);
}

std::vector<float> RemoteConfigManager::ReadFloatList(const char* key, const char* defaultText,
                                                      std::size_t minCount) const {
  return ReadList<float>(*mStore, key, defaultText, minCount, engine::RemoteConfigStore::ParseFloat);
}

bool RemoteConfigManager::ReadBool(const char* key, bool defaultValue) const {
  const std::optional<std::string> text = UsableScalar(*mStore, key, defaultValue ? "true" : "false");
  // value_or covers text that UsableScalar let through but that does not parse, which can happen
  // for a key without a rule.
  return text ? engine::RemoteConfigStore::ParseBool(*text).value_or(defaultValue) : defaultValue;
}

int RemoteConfigManager::ReadInt(const char* key, int defaultValue) const {
  const std::optional<std::string> text = UsableScalar(*mStore, key, std::to_string(defaultValue));
  return text ? engine::RemoteConfigStore::ParseInt(*text).value_or(defaultValue) : defaultValue;
}

float RemoteConfigManager::ReadFloat(const char* key, float defaultValue) const {
  // The stream writes the default in short form for the warning, 1.5 as "1.5", where
  // std::to_string would give "1.500000".
  std::ostringstream shown;
  shown << defaultValue;
  const std::optional<std::string> text = UsableScalar(*mStore, key, shown.str());
  return text ? engine::RemoteConfigStore::ParseFloat(*text).value_or(defaultValue) : defaultValue;
}

// Runs in the member initializers, before a store is available, and is static because it needs
// nothing from the object under construction. A default text that does not parse gives an empty
// list without a log entry.
std::vector<int> RemoteConfigManager::DefaultIntList(const char* text) {
  return ParseIntList(text).value_or(std::vector<int>{});
}

std::vector<float> RemoteConfigManager::DefaultFloatList(const char* text) {
  return ParseFloatList(text).value_or(std::vector<float>{});
}

// --- loading groups, in loading order ---

void RemoteConfigManager::InitializeDebuggingConfigs() {
  mIsTovrinOn = ReadBool(Keys::IS_TOVRIN_ON, Defaults::IS_TOVRIN_ON);
}

// A minimum of 1 only guarantees that the lists are not empty. Both are handed out whole, so
// whoever indexes them has to respect their actual size.
void RemoteConfigManager::InitializeLevelConfigs() {
  mUniqueLevelsOrder = ReadIntList(Keys::UNIQUE_LEVELS_ORDER, Defaults::UNIQUE_LEVELS_ORDER, 1);
  mRecurringLevelsOrder = ReadIntList(Keys::RECURRING_LEVELS_ORDER, Defaults::RECURRING_LEVELS_ORDER, 1);
}

void RemoteConfigManager::InitializeInputConfigs() {
  mForwardSpeed = ReadFloat(Keys::FORWARD_SPEED, Defaults::FORWARD_SPEED);
  mLevelEndForwardSpeed = ReadFloat(Keys::LEVEL_END_FORWARD_SPEED, Defaults::LEVEL_END_FORWARD_SPEED);
  mSwipeSpeed = ReadFloat(Keys::SWIPE_SPEED, Defaults::SWIPE_SPEED);
  mMiniGameForwardSpeed = ReadFloat(Keys::MINI_GAME_FORWARD_SPEED, Defaults::MINI_GAME_FORWARD_SPEED);
  mMiniGameSwipeSpeed = ReadFloat(Keys::MINI_GAME_SWIPE_SPEED, Defaults::MINI_GAME_SWIPE_SPEED);
}

void RemoteConfigManager::InitializeLevelEndConfigs() {
  // The cast cannot wrap, because SetLevelEndStepCount turns anything below 1 into 1. The length
  // is checked only here: raising the step count after loading does not test the list again.
  mLevelEndGateValueList = ReadIntList(Keys::LEVEL_END_GATE_VALUE_LIST, Defaults::LEVEL_END_GATE_VALUE_LIST,
                                       static_cast<std::size_t>(mLevelEndStepCount));
  mLevelEndRandomizationStartIndex =
      ReadInt(Keys::LEVEL_END_RANDOMIZATION_START_INDEX, Defaults::LEVEL_END_RANDOMIZATION_START_INDEX);
}

void RemoteConfigManager::InitializeIncrementalConfigs() {
  mIsIncPressCountRwOn = ReadBool(Keys::IS_INC_PRESS_COUNT_RW_ON, Defaults::IS_INC_PRESS_COUNT_RW_ON);
  // The pricing lists need one entry for each coefficient that Coefficient looks up by position,
  // so a stored list of two is replaced by the default as a whole and not filled up.
  mIncPressCountPricingCoeffList = ReadFloatList(Keys::INC_PRESS_COUNT_PRICING_COEFF_LIST,
                                                 Defaults::INC_PRESS_COUNT_PRICING_COEFF_LIST, PRICING_COEFF_COUNT);
  mIsIncStartingMoneyRwOn = ReadBool(Keys::IS_INC_STARTING_MONEY_RW_ON, Defaults::IS_INC_STARTING_MONEY_RW_ON);
  mIncStartingMoneyPricingCoeffList =
      ReadFloatList(Keys::INC_STARTING_MONEY_PRICING_COEFF_LIST, Defaults::INC_STARTING_MONEY_PRICING_COEFF_LIST,
                    PRICING_COEFF_COUNT);
  mIncStartingMoneyIncreaseAmount =
      ReadFloat(Keys::INC_STARTING_MONEY_INCREASE_AMOUNT, Defaults::INC_STARTING_MONEY_INCREASE_AMOUNT);
  mIsIncIncomeRwOn = ReadBool(Keys::IS_INC_INCOME_RW_ON, Defaults::IS_INC_INCOME_RW_ON);
  mIncIncomePricingCoeffList =
      ReadFloatList(Keys::INC_INCOME_PRICING_COEFF_LIST, Defaults::INC_INCOME_PRICING_COEFF_LIST, PRICING_COEFF_COUNT);
  mIncIncomeStartValue = ReadFloat(Keys::INC_INCOME_START_VALUE, Defaults::INC_INCOME_START_VALUE);
  mIncIncomeIncreaseAmount = ReadFloat(Keys::INC_INCOME_INCREASE_AMOUNT, Defaults::INC_INCOME_INCREASE_AMOUNT);
}

// The fire power and fire rate purchase states loaded here are served together by
// GetLevelEndIncPurchaseState, which selects one by type.
void RemoteConfigManager::InitializeLevelEndUIConfings() {
  mIsLevelEndIncOn = ReadBool(Keys::IS_LEVEL_END_INC_ON, Defaults::IS_LEVEL_END_INC_ON);
  mFirePowerPurchaseState = ReadInt(Keys::FIRE_POWER_PURCHASE_STATE, Defaults::FIRE_POWER_PURCHASE_STATE);
  mFirePowerCoeffList =
      ReadFloatList(Keys::FIRE_POWER_COEFF_LIST, Defaults::FIRE_POWER_COEFF_LIST, PRICING_COEFF_COUNT);
  mFirePowerStartValue = ReadInt(Keys::FIRE_POWER_START_VALUE, Defaults::FIRE_POWER_START_VALUE);
  mFirePowerIncreaseAmount = ReadInt(Keys::FIRE_POWER_INCREASE_AMOUNT, Defaults::FIRE_POWER_INCREASE_AMOUNT);
  mFireRatePurchaseState = ReadInt(Keys::FIRE_RATE_PURCHASE_STATE, Defaults::FIRE_RATE_PURCHASE_STATE);
  mFireRateCoeffList = ReadFloatList(Keys::FIRE_RATE_COEFF_LIST, Defaults::FIRE_RATE_COEFF_LIST, PRICING_COEFF_COUNT);
  mFireRateStartValue = ReadFloat(Keys::FIRE_RATE_START_VALUE, Defaults::FIRE_RATE_START_VALUE);
  mFireRateIncreaseRatio = ReadFloat(Keys::FIRE_RATE_INCREASE_RATIO, Defaults::FIRE_RATE_INCREASE_RATIO);
  mIsClaimMultiplierOn = ReadBool(Keys::IS_CLAIM_MULTIPLIER_ON, Defaults::IS_CLAIM_MULTIPLIER_ON);
  // The whole vector is handed to the callers, so the required length is enforced at loading and
  // not at each access.
  mClaimMultiplierValues =
      ReadFloatList(Keys::CLAIM_MULTIPLIER_VALUES, Defaults::CLAIM_MULTIPLIER_VALUES, CLAIM_MULTIPLIER_COUNT);
}

void RemoteConfigManager::InitializeGateConfigs() {
  mGateBaseAmountList = ReadFloatList(Keys::GATE_BASE_AMOUNT_LIST, Defaults::GATE_BASE_AMOUNT_LIST, 1);
  mGateRecurringMultiplierList =
      ReadFloatList(Keys::GATE_RECURRING_MULTIPLIER_LIST, Defaults::GATE_RECURRING_MULTIPLIER_LIST, 1);
  // One entry is enough for this list because GetGateBaseMultiplier clamps the level into it. The
  // two lists above are returned whole, without clamping.
  mGateBaseMultiplierList = ReadFloatList(Keys::GATE_BASE_MULTIPLIER_LIST, Defaults::GATE_BASE_MULTIPLIER_LIST, 1);
  mGateHardnessActivationLevelCountAfterLastPressCountPurchased =
      ReadInt(Keys::GATE_HARDNESS_ACTIVATION_LEVEL_COUNT_AFTER_LAST_PRESS_COUNT_PURCHASED,
                     Defaults::GATE_HARDNESS_ACTIVATION_LEVEL_COUNT_AFTER_LAST_PRESS_COUNT_PURCHASED);
  mGateHardnessMultiplierAfterLastPressCountPurchased =
      ReadFloat(Keys::GATE_HARDNESS_MULTIPLIER_AFTER_LAST_PRESS_COUNT_PURCHASED,
                       Defaults::GATE_HARDNESS_MULTIPLIER_AFTER_LAST_PRESS_COUNT_PURCHASED);
}

void RemoteConfigManager::InitializeMinigameConfigs() {
  mSiloUnlockAmountList = ReadFloatList(Keys::SILO_UNLOCK_AMOUNT_LIST, Defaults::SILO_UNLOCK_AMOUNT_LIST, 1);
  // Needs an entry for each gun level, since the list is returned as it is. The level-based value
  // lists below get by with one, because their accessors clamp.
  mMiniGameGunShootFrequencyList = ReadFloatList(Keys::MINI_GAME_GUN_SHOOT_FREQUENCY_LIST,
                                                 Defaults::MINI_GAME_GUN_SHOOT_FREQUENCY_LIST, MONEY_GUN_LEVEL_COUNT);
  mMiniGameStartDelayTime = ReadFloat(Keys::MINI_GAME_START_DELAY_TIME, Defaults::MINI_GAME_START_DELAY_TIME);
  mLevelBasedMiniGameAverageValueList = ReadFloatList(Keys::LEVEL_BASED_MINI_GAME_AVERAGE_VALUE_LIST,
                                                      Defaults::LEVEL_BASED_MINI_GAME_AVERAGE_VALUE_LIST, 1);
  mMiniGameAverageMultiplier =
      ReadFloat(Keys::MINI_GAME_AVERAGE_MULTIPLIER, Defaults::MINI_GAME_AVERAGE_MULTIPLIER);
  mLevelBasedMiniGameBestValueList =
      ReadFloatList(Keys::LEVEL_BASED_MINI_GAME_BEST_VALUE_LIST, Defaults::LEVEL_BASED_MINI_GAME_BEST_VALUE_LIST, 1);
  mMiniGameBestMultiplier = ReadFloat(Keys::MINI_GAME_BEST_MULTIPLIER, Defaults::MINI_GAME_BEST_MULTIPLIER);
}

void RemoteConfigManager::InitializeNewMachineConfigs() {
  mIsNewMachineOfferOn = ReadBool(Keys::IS_NEW_MACHINE_OFFER_ON, Defaults::IS_NEW_MACHINE_OFFER_ON);
  mNewMachineOfferLevels = ReadIntList(Keys::NEW_MACHINE_OFFER_LEVELS, Defaults::NEW_MACHINE_OFFER_LEVELS, 1);
  // The order and the part list must each cover all 17 looks, while the offer levels may be any
  // non-empty list. Each list is checked alone, so one can come from the store and the other from
  // the defaults.
  mNewMachineOfferOrder =
      ReadIntList(Keys::NEW_MACHINE_OFFER_ORDER, Defaults::NEW_MACHINE_OFFER_ORDER, MACHINE_LOOK_COUNT);
  mNewMachineNewPartList =
      ReadIntList(Keys::NEW_MACHINE_NEW_PART_LIST, Defaults::NEW_MACHINE_NEW_PART_LIST, MACHINE_LOOK_COUNT);
  mNewMachinePressRateRatio =
      ReadFloat(Keys::NEW_MACHINE_PRESS_RATE_RATIO, Defaults::NEW_MACHINE_PRESS_RATE_RATIO);
}

// Each value falls back by itself: a refused timer takes its default while the others keep their
// stored values.
void RemoteConfigManager::InitializeAdConfigs() {
  mIsBannerOn = ReadBool(Keys::IS_BANNER_ON, Defaults::IS_BANNER_ON);
  mIsInterOn = ReadBool(Keys::IS_INTER_ON, Defaults::IS_INTER_ON);
  mDefaultInterTimer = ReadInt(Keys::DEFAULT_INTER_TIMER, Defaults::DEFAULT_INTER_TIMER);
  mNoThanksTimer = ReadInt(Keys::NO_THANKS_TIMER, Defaults::NO_THANKS_TIMER);
  mFirstInstallInterTimer = ReadInt(Keys::FIRST_INSTALL_INTER_TIMER, Defaults::FIRST_INSTALL_INTER_TIMER);
  mNewSessionInterTimer = ReadInt(Keys::NEW_SESSION_INTER_TIMER, Defaults::NEW_SESSION_INTER_TIMER);
  mAfterRwInterTimer = ReadInt(Keys::AFTER_RW_INTER_TIMER, Defaults::AFTER_RW_INTER_TIMER);
}

void RemoteConfigManager::InitializeNewPipeConfigs() {
  mIsNewPipeOfferOn = ReadBool(Keys::IS_NEW_PIPE_OFFER_ON, Defaults::IS_NEW_PIPE_OFFER_ON);
  mNewPipeLevels = ReadIntList(Keys::NEW_PIPE_LEVELS, Defaults::NEW_PIPE_LEVELS, 1);
  // An order of fewer than 10 entries is refused as a whole, since a partial one would leave looks
  // without a position.
  mNewPipeOfferOrder = ReadIntList(Keys::NEW_PIPE_OFFER_ORDER, Defaults::NEW_PIPE_OFFER_ORDER, PIPE_LOOK_COUNT);
  mNewPipeMoneyEffectRatio = ReadFloat(Keys::NEW_PIPE_MONEY_EFFECT_RATIO, Defaults::NEW_PIPE_MONEY_EFFECT_RATIO);
}

void RemoteConfigManager::InitializeDoublePressConfigs() {
  mDoublePressPurchaseState = ReadInt(Keys::DOUBLE_PRESS_PURCHASE_STATE, Defaults::DOUBLE_PRESS_PURCHASE_STATE);
  // Read back through GetDoublePressCoeffList, by the same three positions as the other pricing
  // lists.
  mDoublePressCoeffList =
      ReadFloatList(Keys::DOUBLE_PRESS_COEFF_LIST, Defaults::DOUBLE_PRESS_COEFF_LIST, PRICING_COEFF_COUNT);
  mDoublePressGateBaseEffectRatio =
      ReadFloat(Keys::DOUBLE_PRESS_GATE_BASE_EFFECT_RATIO, Defaults::DOUBLE_PRESS_GATE_BASE_EFFECT_RATIO);
  mDoublePressSiloUnlockEffectRatio =
      ReadFloat(Keys::DOUBLE_PRESS_SILO_UNLOCK_EFFECT_RATIO, Defaults::DOUBLE_PRESS_SILO_UNLOCK_EFFECT_RATIO);
  mDoublePressActivationLevel =
      ReadInt(Keys::DOUBLE_PRESS_ACTIVATION_LEVEL, Defaults::DOUBLE_PRESS_ACTIVATION_LEVEL);
  mDoublePressGateLevels = ReadIntList(Keys::DOUBLE_PRESS_GATE_LEVELS, Defaults::DOUBLE_PRESS_GATE_LEVELS, 1);
}

// The flag does not hold back the list: the levels are loaded and returned even while the offer is
// off.
void RemoteConfigManager::InitializeMoneyGunKeyConfigs() {
  mIsMoneyGunKeyOfferOn = ReadBool(Keys::IS_MONEY_GUN_KEY_OFFER_ON, Defaults::IS_MONEY_GUN_KEY_OFFER_ON);
  mMoneyGunKeyLevels = ReadIntList(Keys::MONEY_GUN_KEY_LEVELS, Defaults::MONEY_GUN_KEY_LEVELS, 1);
}

void RemoteConfigManager::InitializeRateUsConfigs() {
  mIsRateUsOn = ReadBool(Keys::IS_RATE_US_ON, Defaults::IS_RATE_US_ON);
}

// The three effect lists are read through clamping accessors, so one entry is enough; a
// single-entry list then gives the same value for every effect level.
void RemoteConfigManager::InitializeRewardedEffectConfigs() {
  mMilestoneRwEffectValueList =
      ReadFloatList(Keys::MILESTONE_RW_EFFECT_VALUE_LIST, Defaults::MILESTONE_RW_EFFECT_VALUE_LIST, 1);
  mGateRwEffectValueList = ReadFloatList(Keys::GATE_RW_EFFECT_VALUE_LIST, Defaults::GATE_RW_EFFECT_VALUE_LIST, 1);
  mIncrementalRwEffectValueList =
      ReadFloatList(Keys::INCREMENTAL_RW_EFFECT_VALUE_LIST, Defaults::INCREMENTAL_RW_EFFECT_VALUE_LIST, 1);
  mGateBaseAfterRwBoostMultiplier =
      ReadFloat(Keys::GATE_BASE_AFTER_RW_BOOST_MULTIPLIER, Defaults::GATE_BASE_AFTER_RW_BOOST_MULTIPLIER);
  mGateBaseAfterRwBoostLevelCount =
      ReadInt(Keys::GATE_BASE_AFTER_RW_BOOST_LEVEL_COUNT, Defaults::GATE_BASE_AFTER_RW_BOOST_LEVEL_COUNT);
}

void RemoteConfigManager::InitializeCreativePanelConfigs() {
  mIsCreativePanelOn = ReadBool(Keys::IS_CREATIVE_PANEL_ON, Defaults::IS_CREATIVE_PANEL_ON);
}

void RemoteConfigManager::InitializeUIConfigs() {
  mIsStartingMoneyIncrementalOn =
      ReadBool(Keys::IS_STARTING_MONEY_INCREMENTAL_ON, Defaults::IS_STARTING_MONEY_INCREMENTAL_ON);
}

// --- indexed accessors ---

bool RemoteConfigManager::IsIncRwOn(IncrementalTypes type) const {
  // There is no default label, so a compiler with switch warnings enabled can point out an
  // enumerator that lacks a case. Such a value ends at the return below.
  switch (type) {
    case IncrementalTypes::Income:
      return mIsIncIncomeRwOn;
    case IncrementalTypes::PressCount:
      return mIsIncPressCountRwOn;
    case IncrementalTypes::StartingMoney:
      return mIsIncStartingMoneyRwOn;
  }
  return false;
}

int RemoteConfigManager::GetLevelEndIncPurchaseState(LevelEndIncrementalTypes type) const {
  switch (type) {
    case LevelEndIncrementalTypes::FirePower:
      return mFirePowerPurchaseState;
    case LevelEndIncrementalTypes::FireRate:
      return mFireRatePurchaseState;
  }
  // Reached only by a value that matches neither case, since both cases return.
  spdlog::error("LevelEndIncrementalType doesn't exist");
  return -99;
}

// Looks a coefficient up by the numeric value of its type. An index outside the list is refused
// and not clamped, because each position holds a different kind of number and a neighbour would be
// a plausible but wrong price term. With three entries, 0 to 2 are served, and 3 logs an error and
// gives 0. The key serves only the message.
float RemoteConfigManager::Coefficient(const std::vector<float>& list, PricingCoeffType type, const char* key) {
  const int index = static_cast<int>(type);
  // The negative test has to precede the cast to size_t below, which would turn -1 into a huge
  // index.
  if (index < 0 || index >= static_cast<int>(list.size())) {
    spdlog::error("RemoteConfigManager : PricingCoeffType {} does not index \"{}\"", index, key);
    return 0.0f;
  }
  return list[static_cast<std::size_t>(index)];
}

// The list and the key passed here must belong together, or the error message would name the wrong
// setting. This applies to the five getters below as well.
float RemoteConfigManager::GetIncPressCountPricingCoeffList(PricingCoeffType type) const {
  return Coefficient(mIncPressCountPricingCoeffList, type, Keys::INC_PRESS_COUNT_PRICING_COEFF_LIST);
}
float RemoteConfigManager::GetIncStartingMoneyPricingCoeffList(PricingCoeffType type) const {
  return Coefficient(mIncStartingMoneyPricingCoeffList, type, Keys::INC_STARTING_MONEY_PRICING_COEFF_LIST);
}
float RemoteConfigManager::GetIncIncomePricingCoeffList(PricingCoeffType type) const {
  return Coefficient(mIncIncomePricingCoeffList, type, Keys::INC_INCOME_PRICING_COEFF_LIST);
}
float RemoteConfigManager::GetFirePowerCoeffList(PricingCoeffType type) const {
  return Coefficient(mFirePowerCoeffList, type, Keys::FIRE_POWER_COEFF_LIST);
}
float RemoteConfigManager::GetFireRateCoeffList(PricingCoeffType type) const {
  return Coefficient(mFireRateCoeffList, type, Keys::FIRE_RATE_COEFF_LIST);
}
float RemoteConfigManager::GetDoublePressCoeffList(PricingCoeffType type) const {
  return Coefficient(mDoublePressCoeffList, type, Keys::DOUBLE_PRESS_COEFF_LIST);
}

// Level 1 maps to element 0. With four entries, level 3 gives element 2, and level 9 becomes index
// 8, clamped to element 3. Testing the level before subtracting also keeps the smallest int from
// overflowing.
float RemoteConfigManager::GetGateBaseMultiplier(int level) const {
  return ClampedElement(mGateBaseMultiplierList, level > 0 ? level - 1 : 0);
}
float RemoteConfigManager::GetMiniGameAverageValue(int level) const {
  return ClampedElement(mLevelBasedMiniGameAverageValueList, level > 0 ? level - 1 : 0);
}
float RemoteConfigManager::GetMiniGameBestValue(int level) const {
  return ClampedElement(mLevelBasedMiniGameBestValueList, level > 0 ? level - 1 : 0);
}

// The effect level is used as the index without subtracting one, unlike in the level getters
// above: on a four-entry list, 3 gives element 3 here and element 2 there. Passing a 1-based
// number would skip the first entry.
float RemoteConfigManager::GetMilestoneRwdEffectValue(int level) const {
  return ClampedElement(mMilestoneRwEffectValueList, level);
}
float RemoteConfigManager::GetGateRwdEffectValue(int level) const {
  return ClampedElement(mGateRwEffectValueList, level);
}
float RemoteConfigManager::GetIncrementalRwdEffectValue(int level) const {
  return ClampedElement(mIncrementalRwEffectValueList, level);
}
