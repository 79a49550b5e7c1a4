#pragma once
// Every tuning value of the game, read once at start-up from the remote
// configuration store and served by plain accessors afterwards. A value that is
// absent or unusable falls back to its compiled-in default, so the game always
// starts with a complete, consistent set.
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "config/DefaultConfigValues.h"
#include "core/CustomBehaviour.h"
#include "core/enums/IncrementalTypes.h"
#include "core/enums/LevelEndIncrementalTypes.h"
#include "core/enums/PricingCoeffType.h"

namespace engine {
class RemoteConfigStore;
}

class RemoteConfigManager : public CustomBehaviour {
 public:
  // Entries the consumers of the lists read without bounds checks; a stored
  // list shorter than this is refused in favour of the default list.
  static constexpr std::size_t PRICING_COEFF_COUNT = 3;     // base value, increment, expo ratio
  static constexpr std::size_t CLAIM_MULTIPLIER_COUNT = 5;  // zones of the claim arrow
  static constexpr std::size_t MONEY_GUN_LEVEL_COUNT = 10;  // gun levels 1..10
  static constexpr std::size_t MACHINE_LOOK_COUNT = 17;     // machine looks the offer order reorders
  static constexpr std::size_t PIPE_LOOK_COUNT = 10;        // pipe looks the offer order reorders
  // Steps of the level-end track until the scene says otherwise: as many as the
  // default gate value list holds, so any stored list that is accepted serves
  // every track the default serves.
  static constexpr int DEFAULT_LEVEL_END_STEP_COUNT = 30;

  // The level-end track's step count, from the scene; call before Initialize.
  // "LevelEndGateValueList" must hold at least this many entries.
  void SetLevelEndStepCount(int stepCount) { mLevelEndStepCount = stepCount > 0 ? stepCount : 1; }
  int GetLevelEndStepCount() const { return mLevelEndStepCount; }

  // Reads every key from the store, in the fixed loading order.
  void Initialize(GameManager* gameManager) override;

  // Lists are comma-separated texts; each entry must parse (blanks around an
  // entry are fine, an empty entry is not). nullopt when any entry fails.
  static std::optional<std::vector<int>> ParseIntList(std::string_view text);
  static std::optional<std::vector<float>> ParseFloatList(std::string_view text);

  // --- plain accessors, in loading order ---
  bool IsTovrinOn() const { return mIsTovrinOn; }
  const std::vector<int>& GetUniqueLevelsOrder() const { return mUniqueLevelsOrder; }
  const std::vector<int>& GetRecurringLevelsOrder() const { return mRecurringLevelsOrder; }
  float GetForwardSpeed() const { return mForwardSpeed; }
  float GetLevelEndForwardSpeed() const { return mLevelEndForwardSpeed; }
  float GetSwipeSpeed() const { return mSwipeSpeed; }
  float GetMiniGameForwardSpeed() const { return mMiniGameForwardSpeed; }
  float GetMiniGameSwipeSpeed() const { return mMiniGameSwipeSpeed; }
  const std::vector<int>& GetLevelEndGateValueList() const { return mLevelEndGateValueList; }
  int GetLevelEndRandomizationStartIndex() const { return mLevelEndRandomizationStartIndex; }
  float GetIncStartingMoneyIncreaseAmount() const { return mIncStartingMoneyIncreaseAmount; }
  float GetIncIncomeStartValue() const { return mIncIncomeStartValue; }
  float GetIncIncomeIncreaseAmount() const { return mIncIncomeIncreaseAmount; }
  bool IsLevelEndIncOn() const { return mIsLevelEndIncOn; }
  int GetFirePowerStartValue() const { return mFirePowerStartValue; }
  int GetFirePowerIncreaseAmount() const { return mFirePowerIncreaseAmount; }
  float GetFireRateStartValue() const { return mFireRateStartValue; }
  float GetFireRateIncreaseRatio() const { return mFireRateIncreaseRatio; }
  bool IsClaimMultiplerOn() const { return mIsClaimMultiplierOn; }
  const std::vector<float>& GetClaimMultiplierValues() const { return mClaimMultiplierValues; }
  const std::vector<float>& GetGateBaseAmountList() const { return mGateBaseAmountList; }
  const std::vector<float>& GetGateRecurringMultiplierList() const { return mGateRecurringMultiplierList; }
  int GetGateHardnessActivationLevelCountAfterLastPressCountPurchased() const {
    return mGateHardnessActivationLevelCountAfterLastPressCountPurchased;
  }
  float GetGateHardnessMultiplierAfterLastPressCountPurchased() const {
    return mGateHardnessMultiplierAfterLastPressCountPurchased;
  }
  const std::vector<float>& GetSiloUnlockAmountList() const { return mSiloUnlockAmountList; }
  const std::vector<float>& GetMiniGameGunShootFrequencyList() const { return mMiniGameGunShootFrequencyList; }
  float GetMiniGameStartDelayTime() const { return mMiniGameStartDelayTime; }
  float GetMiniGameAverageMultiplier() const { return mMiniGameAverageMultiplier; }
  float GetMiniGameBestMultiplier() const { return mMiniGameBestMultiplier; }
  bool IsNewMachineOfferOn() const { return mIsNewMachineOfferOn; }
  const std::vector<int>& GetNewMachineOfferLevels() const { return mNewMachineOfferLevels; }
  const std::vector<int>& GetNewMachineOfferOrder() const { return mNewMachineOfferOrder; }
  const std::vector<int>& GeNewMachineNewPartList() const { return mNewMachineNewPartList; }
  float GetNewMachinePressRateRatio() const { return mNewMachinePressRateRatio; }
  bool IsBannerOn() const { return mIsBannerOn; }
  bool IsInterOn() const { return mIsInterOn; }
  int GetDefaultInterstitialTimer() const { return mDefaultInterTimer; }
  int GetNoThanksTimer() const { return mNoThanksTimer; }
  int GetFirstInstallInterTimer() const { return mFirstInstallInterTimer; }
  int GetNewSessionInterTimer() const { return mNewSessionInterTimer; }
  int GetAfterRWInterTimer() const { return mAfterRwInterTimer; }
  bool IsNewPipeOfferOn() const { return mIsNewPipeOfferOn; }
  const std::vector<int>& GetNewPipeLevels() const { return mNewPipeLevels; }
  const std::vector<int>& GetNewPiperOfferOrder() const { return mNewPipeOfferOrder; }
  float GetNewPipeMoneyEffectRatio() const { return mNewPipeMoneyEffectRatio; }
  int GetDoublePressPurchaseState() const { return mDoublePressPurchaseState; }
  float GetDoublePressGateBaseEffectRatio() const { return mDoublePressGateBaseEffectRatio; }
  float GetDoublePressSiloUnlockEffectRatio() const { return mDoublePressSiloUnlockEffectRatio; }
  int GetDoublePressActivationLevel() const { return mDoublePressActivationLevel; }
  const std::vector<int>& GetDoublePressGateLevels() const { return mDoublePressGateLevels; }
  bool IsMoneyGunKeyOfferOn() const { return mIsMoneyGunKeyOfferOn; }
  const std::vector<int>& GetMoneyGunKeyLevels() const { return mMoneyGunKeyLevels; }
  bool IsRateUsOn() const { return mIsRateUsOn; }
  float GetGateBaseAfterRwdBoostMultiplier() const { return mGateBaseAfterRwBoostMultiplier; }
  int GetGateBaseAfterRwdBoostLevelCount() const { return mGateBaseAfterRwBoostLevelCount; }
  bool GetIsCreativePanelOn() const { return mIsCreativePanelOn; }
  bool IsStartingMoneyIncrementalOn() const { return mIsStartingMoneyIncrementalOn; }

  // --- indexed accessors ---
  // Income, PressCount and StartingMoney; false for anything else.
  bool IsIncRwOn(IncrementalTypes type) const;
  // FirePower and FireRate; anything else logs an error and gives -99.
  int GetLevelEndIncPurchaseState(LevelEndIncrementalTypes type) const;

  // Price coefficients by PricingCoeffType (lists hold at least three). A value
  // outside the enumeration logs an error and gives 0 rather than reading past the list.
  float GetIncPressCountPricingCoeffList(PricingCoeffType type) const;
  float GetIncStartingMoneyPricingCoeffList(PricingCoeffType type) const;
  float GetIncIncomePricingCoeffList(PricingCoeffType type) const;
  float GetFirePowerCoeffList(PricingCoeffType type) const;
  float GetFireRateCoeffList(PricingCoeffType type) const;
  float GetDoublePressCoeffList(PricingCoeffType type) const;

  // By level number (1-based): element level - 1, the last element past the
  // end. A level of 0 or below gives the first element instead of reading
  // before the list.
  float GetGateBaseMultiplier(int level) const;
  float GetMiniGameAverageValue(int level) const;
  float GetMiniGameBestValue(int level) const;

  // By rewarded effect level: element level, the last element past the end; a
  // negative level gives the first element.
  float GetMilestoneRwdEffectValue(int level) const;
  float GetGateRwdEffectValue(int level) const;
  float GetIncrementalRwdEffectValue(int level) const;

 private:
  using DefaultConfigValues = Kivra::RemoteConfig::DefaultConfigValues;

  void InitializeDebuggingConfigs();
  void InitializeLevelConfigs();
  void InitializeInputConfigs();
  void InitializeLevelEndConfigs();
  void InitializeIncrementalConfigs();
  void InitializeLevelEndUIConfings();
  void InitializeGateConfigs();
  void InitializeMinigameConfigs();
  void InitializeNewMachineConfigs();
  void InitializeAdConfigs();
  void InitializeNewPipeConfigs();
  void InitializeDoublePressConfigs();
  void InitializeMoneyGunKeyConfigs();
  void InitializeRateUsConfigs();
  void InitializeRewardedEffectConfigs();
  void InitializeCreativePanelConfigs();
  void InitializeUIConfigs();

  // A list key: the stored text when every entry parses and there are at least
  // minCount of them; the default list otherwise, with a warning naming the key
  // and the refused text.
  std::vector<int> ReadIntList(const char* key, const char* defaultText, std::size_t minCount) const;
  std::vector<float> ReadFloatList(const char* key, const char* defaultText, std::size_t minCount) const;
  // A scalar key: the stored value when it parses, came as a scalar and lies in
  // the key's range; the default otherwise, with a warning naming the key.
  bool ReadBool(const char* key, bool defaultValue) const;
  int ReadInt(const char* key, int defaultValue) const;
  float ReadFloat(const char* key, float defaultValue) const;
  static std::vector<int> DefaultIntList(const char* text);
  static std::vector<float> DefaultFloatList(const char* text);
  static float Coefficient(const std::vector<float>& list, PricingCoeffType type, const char* key);

  const engine::RemoteConfigStore* mStore = nullptr;
  int mLevelEndStepCount = DEFAULT_LEVEL_END_STEP_COUNT;

  // One field per key, in loading order; they hold the defaults until Initialize.
  bool mIsTovrinOn = DefaultConfigValues::IS_TOVRIN_ON;
  std::vector<int> mUniqueLevelsOrder = DefaultIntList(DefaultConfigValues::UNIQUE_LEVELS_ORDER);
  std::vector<int> mRecurringLevelsOrder = DefaultIntList(DefaultConfigValues::RECURRING_LEVELS_ORDER);
  float mForwardSpeed = DefaultConfigValues::FORWARD_SPEED;
  float mLevelEndForwardSpeed = DefaultConfigValues::LEVEL_END_FORWARD_SPEED;
  float mSwipeSpeed = DefaultConfigValues::SWIPE_SPEED;
  float mMiniGameForwardSpeed = DefaultConfigValues::MINI_GAME_FORWARD_SPEED;
  float mMiniGameSwipeSpeed = DefaultConfigValues::MINI_GAME_SWIPE_SPEED;
  std::vector<int> mLevelEndGateValueList = DefaultIntList(DefaultConfigValues::LEVEL_END_GATE_VALUE_LIST);
  int mLevelEndRandomizationStartIndex = DefaultConfigValues::LEVEL_END_RANDOMIZATION_START_INDEX;
  bool mIsIncPressCountRwOn = DefaultConfigValues::IS_INC_PRESS_COUNT_RW_ON;
  std::vector<float> mIncPressCountPricingCoeffList =
      DefaultFloatList(DefaultConfigValues::INC_PRESS_COUNT_PRICING_COEFF_LIST);
  bool mIsIncStartingMoneyRwOn = DefaultConfigValues::IS_INC_STARTING_MONEY_RW_ON;
  std::vector<float> mIncStartingMoneyPricingCoeffList =
      DefaultFloatList(DefaultConfigValues::INC_STARTING_MONEY_PRICING_COEFF_LIST);
  float mIncStartingMoneyIncreaseAmount = DefaultConfigValues::INC_STARTING_MONEY_INCREASE_AMOUNT;
  bool mIsIncIncomeRwOn = DefaultConfigValues::IS_INC_INCOME_RW_ON;
  std::vector<float> mIncIncomePricingCoeffList = DefaultFloatList(DefaultConfigValues::INC_INCOME_PRICING_COEFF_LIST);
  float mIncIncomeStartValue = DefaultConfigValues::INC_INCOME_START_VALUE;
  float mIncIncomeIncreaseAmount = DefaultConfigValues::INC_INCOME_INCREASE_AMOUNT;
  bool mIsLevelEndIncOn = DefaultConfigValues::IS_LEVEL_END_INC_ON;
  int mFirePowerPurchaseState = DefaultConfigValues::FIRE_POWER_PURCHASE_STATE;
  std::vector<float> mFirePowerCoeffList = DefaultFloatList(DefaultConfigValues::FIRE_POWER_COEFF_LIST);
  int mFirePowerStartValue = DefaultConfigValues::FIRE_POWER_START_VALUE;
  int mFirePowerIncreaseAmount = DefaultConfigValues::FIRE_POWER_INCREASE_AMOUNT;
  int mFireRatePurchaseState = DefaultConfigValues::FIRE_RATE_PURCHASE_STATE;
  std::vector<float> mFireRateCoeffList = DefaultFloatList(DefaultConfigValues::FIRE_RATE_COEFF_LIST);
  float mFireRateStartValue = DefaultConfigValues::FIRE_RATE_START_VALUE;
  float mFireRateIncreaseRatio = DefaultConfigValues::FIRE_RATE_INCREASE_RATIO;
  bool mIsClaimMultiplierOn = DefaultConfigValues::IS_CLAIM_MULTIPLIER_ON;
  std::vector<float> mClaimMultiplierValues = DefaultFloatList(DefaultConfigValues::CLAIM_MULTIPLIER_VALUES);
  std::vector<float> mGateBaseAmountList = DefaultFloatList(DefaultConfigValues::GATE_BASE_AMOUNT_LIST);
  std::vector<float> mGateRecurringMultiplierList =
      DefaultFloatList(DefaultConfigValues::GATE_RECURRING_MULTIPLIER_LIST);
  std::vector<float> mGateBaseMultiplierList = DefaultFloatList(DefaultConfigValues::GATE_BASE_MULTIPLIER_LIST);
  int mGateHardnessActivationLevelCountAfterLastPressCountPurchased =
      DefaultConfigValues::GATE_HARDNESS_ACTIVATION_LEVEL_COUNT_AFTER_LAST_PRESS_COUNT_PURCHASED;
  float mGateHardnessMultiplierAfterLastPressCountPurchased =
      DefaultConfigValues::GATE_HARDNESS_MULTIPLIER_AFTER_LAST_PRESS_COUNT_PURCHASED;
  std::vector<float> mSiloUnlockAmountList = DefaultFloatList(DefaultConfigValues::SILO_UNLOCK_AMOUNT_LIST);
  std::vector<float> mMiniGameGunShootFrequencyList =
      DefaultFloatList(DefaultConfigValues::MINI_GAME_GUN_SHOOT_FREQUENCY_LIST);
  float mMiniGameStartDelayTime = DefaultConfigValues::MINI_GAME_START_DELAY_TIME;
  std::vector<float> mLevelBasedMiniGameAverageValueList =
      DefaultFloatList(DefaultConfigValues::LEVEL_BASED_MINI_GAME_AVERAGE_VALUE_LIST);
  float mMiniGameAverageMultiplier = DefaultConfigValues::MINI_GAME_AVERAGE_MULTIPLIER;
  std::vector<float> mLevelBasedMiniGameBestValueList =
      DefaultFloatList(DefaultConfigValues::LEVEL_BASED_MINI_GAME_BEST_VALUE_LIST);
  float mMiniGameBestMultiplier = DefaultConfigValues::MINI_GAME_BEST_MULTIPLIER;
  bool mIsNewMachineOfferOn = DefaultConfigValues::IS_NEW_MACHINE_OFFER_ON;
  std::vector<int> mNewMachineOfferLevels = DefaultIntList(DefaultConfigValues::NEW_MACHINE_OFFER_LEVELS);
  std::vector<int> mNewMachineOfferOrder = DefaultIntList(DefaultConfigValues::NEW_MACHINE_OFFER_ORDER);
  std::vector<int> mNewMachineNewPartList = DefaultIntList(DefaultConfigValues::NEW_MACHINE_NEW_PART_LIST);
  float mNewMachinePressRateRatio = DefaultConfigValues::NEW_MACHINE_PRESS_RATE_RATIO;
  bool mIsBannerOn = DefaultConfigValues::IS_BANNER_ON;
  bool mIsInterOn = DefaultConfigValues::IS_INTER_ON;
  int mDefaultInterTimer = DefaultConfigValues::DEFAULT_INTER_TIMER;
  int mNoThanksTimer = DefaultConfigValues::NO_THANKS_TIMER;
  int mFirstInstallInterTimer = DefaultConfigValues::FIRST_INSTALL_INTER_TIMER;
  int mNewSessionInterTimer = DefaultConfigValues::NEW_SESSION_INTER_TIMER;
  int mAfterRwInterTimer = DefaultConfigValues::AFTER_RW_INTER_TIMER;
  bool mIsNewPipeOfferOn = DefaultConfigValues::IS_NEW_PIPE_OFFER_ON;
  std::vector<int> mNewPipeLevels = DefaultIntList(DefaultConfigValues::NEW_PIPE_LEVELS);
  std::vector<int> mNewPipeOfferOrder = DefaultIntList(DefaultConfigValues::NEW_PIPE_OFFER_ORDER);
  float mNewPipeMoneyEffectRatio = DefaultConfigValues::NEW_PIPE_MONEY_EFFECT_RATIO;
  int mDoublePressPurchaseState = DefaultConfigValues::DOUBLE_PRESS_PURCHASE_STATE;
  std::vector<float> mDoublePressCoeffList = DefaultFloatList(DefaultConfigValues::DOUBLE_PRESS_COEFF_LIST);
  float mDoublePressGateBaseEffectRatio = DefaultConfigValues::DOUBLE_PRESS_GATE_BASE_EFFECT_RATIO;
  float mDoublePressSiloUnlockEffectRatio = DefaultConfigValues::DOUBLE_PRESS_SILO_UNLOCK_EFFECT_RATIO;
  int mDoublePressActivationLevel = DefaultConfigValues::DOUBLE_PRESS_ACTIVATION_LEVEL;
  std::vector<int> mDoublePressGateLevels = DefaultIntList(DefaultConfigValues::DOUBLE_PRESS_GATE_LEVELS);
  bool mIsMoneyGunKeyOfferOn = DefaultConfigValues::IS_MONEY_GUN_KEY_OFFER_ON;
  std::vector<int> mMoneyGunKeyLevels = DefaultIntList(DefaultConfigValues::MONEY_GUN_KEY_LEVELS);
  bool mIsRateUsOn = DefaultConfigValues::IS_RATE_US_ON;
  std::vector<float> mMilestoneRwEffectValueList =
      DefaultFloatList(DefaultConfigValues::MILESTONE_RW_EFFECT_VALUE_LIST);
  std::vector<float> mGateRwEffectValueList = DefaultFloatList(DefaultConfigValues::GATE_RW_EFFECT_VALUE_LIST);
  std::vector<float> mIncrementalRwEffectValueList =
      DefaultFloatList(DefaultConfigValues::INCREMENTAL_RW_EFFECT_VALUE_LIST);
  float mGateBaseAfterRwBoostMultiplier = DefaultConfigValues::GATE_BASE_AFTER_RW_BOOST_MULTIPLIER;
  int mGateBaseAfterRwBoostLevelCount = DefaultConfigValues::GATE_BASE_AFTER_RW_BOOST_LEVEL_COUNT;
  bool mIsCreativePanelOn = DefaultConfigValues::IS_CREATIVE_PANEL_ON;
  bool mIsStartingMoneyIncrementalOn = DefaultConfigValues::IS_STARTING_MONEY_INCREMENTAL_ON;
};
