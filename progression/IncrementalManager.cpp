/*
 * Runs the upgrade shop on records that live in the converter's player data. Initialize comes
 * first, as it fills saved lists that are still empty. A typed price combines the record's level,
 * remote coefficients and a factor raised by rewarded purchases, while the merge price comes from
 * its own record. A typed purchase checks that its record exists, takes the coins, raises and
 * saves the level, and only then raises its event and sends analytics, because those steps may
 * look up the new level. A cost of 0 or less marks a rewarded purchase throughout.
 */
#include "progression/IncrementalManager.h"

#include <spdlog/spdlog.h>

#include <cmath>
#include <limits>

#include "config/RemoteConfigManager.h"
#include "core/GameManager.h"
#include "core/NumberFormat.h"
#include "core/enums/RwdEffectType.h"
#include "level/LevelEnd.h"
#include "level/LevelManager.h"
#include "machine/Machine.h"
#include "progression/ILevelEndIncrementalOffer.h"
#include "platform/haptics/HapticKind.h"
#include "runner/Player.h"
#include "save/JsonConverter.h"
#include "save/PlayerManager.h"
#include "services/AdsManager.h"
#include "services/CustomEventManager.h"
#include "services/CustomEventRwAdTypeParams.h"
#include "services/VibrationsManager.h"

namespace {

using Kivra::Events::CustomEventRwAdTypeParams;

// A runaway coefficient or level must give a huge price, never a wrapped one.
int RoundToInt(float value) { return NumberFormat::RoundHalfEven(value); }

template <typename Record>
int ValidateList(const std::vector<Record>& list) {
  int faults = 0;
  for (const Record& data : list) {
    if (data.IncrementalUpdateType != IncrementalUpdateType::CostList) continue;
    // A cost list needs exactly one cost per level: MaxLevel 5 with 4 costs is a fault, and so is
    // the unlimited -1, which no list length equals. The cast keeps the comparison signed.
    if (data.MaxLevel == static_cast<int>(data.CostList.size())) continue;
    spdlog::error("{} Incremental's MAX Level count is NOT equal to CostList count", data.Name);
    ++faults;
  }
  return faults;
}

}  // namespace

void IncrementalManager::Initialize(GameManager* gameManager) {
  CustomBehaviour::Initialize(gameManager);
  // One source of starting records: the converter's, unless the scene gave these.
  if (IncrementalDataList.empty() && LevelEndIncrementalDataList.empty() && gameManager && gameManager->JsonConverter) {
    // The scene's lists win even when only one of the two is filled; the other then stays empty
    // instead of being mixed with the converter's records.
    const UpgradeDefinitions& starting = gameManager->JsonConverter->StartingUpgrades;
    IncrementalDataList = starting.IncrementalDataList;
    IncrementalMergeData = starting.IncrementalMergeData;
    LevelEndIncrementalDataList = starting.LevelEndIncrementalDataList;
  }
  // The definitions come with the scene, so this is where an edited one is checked.
  OnValidate();
  // Has to follow the filling above, because it copies these lists into the player data.
  InitializeCustomOptions();
}

void IncrementalManager::InitializeCustomOptions() {
  if (!mGameManager || !mGameManager->JsonConverter) {
    spdlog::error("IncrementalManager : no JsonConverter in the scene; the upgrades have no saved records");
    return;
  }
  ::PlayerData& data = mGameManager->JsonConverter->PlayerData;
  // The merge record is not tested by itself: an empty main list stands for a player without
  // either, so both are written together. The level-end list is judged separately, so a save
  // holding only main upgrades gains the level-end ones and keeps its levels.
  if (data.IncrementalData.empty()) {
    data.IncrementalData = IncrementalDataList;
    data.IncrementalMergeData = IncrementalMergeData;
    SavePlayerData();
  }
  if (data.LevelEndIncrementalData.empty()) {
    data.LevelEndIncrementalData = LevelEndIncrementalDataList;
    SavePlayerData();
  }
}

// --- the saved records ---

std::vector<::IncrementalData>* IncrementalManager::GetIncrementalDataList() const {
  if (!mGameManager || !mGameManager->JsonConverter) return nullptr;
  return &mGameManager->JsonConverter->PlayerData.IncrementalData;
}

std::vector<::LevelEndIncrementalData>* IncrementalManager::GetLevelEndIncrementalDataList() const {
  if (!mGameManager || !mGameManager->JsonConverter) return nullptr;
  return &mGameManager->JsonConverter->PlayerData.LevelEndIncrementalData;
}

::IncrementalMergeData* IncrementalManager::GetIncrementalMergeData() const {
  if (!mGameManager || !mGameManager->JsonConverter) return nullptr;
  return &mGameManager->JsonConverter->PlayerData.IncrementalMergeData;
}

::IncrementalData* IncrementalManager::GetIncrementalData(IncrementalTypes type) const {
  // The result points into the saved vector, so a change through it changes the player data, and
  // it must not be kept across anything that reassigns or resizes the list.
  if (auto* list = GetIncrementalDataList())
    for (::IncrementalData& data : *list)
      if (data.Type == type) return &data;
  return nullptr;
}

::LevelEndIncrementalData* IncrementalManager::GetLevelEndIncrementalData(LevelEndIncrementalTypes type) const {
  if (auto* list = GetLevelEndIncrementalDataList())
    for (::LevelEndIncrementalData& data : *list)
      if (data.Type == type) return &data;
  return nullptr;
}

bool IncrementalManager::UpdateIncrementalDataLevel(IncrementalTypes type) {
  ::IncrementalData* data = GetIncrementalData(type);
  if (!data) {
    spdlog::error("IncrementalManager : no saved upgrade record of type {}", ToString(type));
    return false;
  }
  // The maximum is not applied here; GetPrice is where it ends the sale, by giving no price.
  ++data->Level;
  SavePlayerData();
  return true;
}

bool IncrementalManager::UpdateLevelEndIncrementalDataLevel(LevelEndIncrementalTypes type) {
  ::LevelEndIncrementalData* data = GetLevelEndIncrementalData(type);
  if (!data) {
    spdlog::error("IncrementalManager : no saved level-end upgrade record of type {}", ToString(type));
    return false;
  }
  ++data->Level;
  SavePlayerData();
  return true;
}

void IncrementalManager::UpdateIncrementalMergeLevel() {
  ::IncrementalMergeData* merge = GetIncrementalMergeData();
  if (!merge) return;
  ++merge->Level;
  SavePlayerData();
}

// --- prices ---

int IncrementalManager::CalculatePrice(float baseValue, float increment, float expoRatio, float rwdEffect, int level) {
  // Levels count from 1, so level 1 has no steps and costs just the base times the effect. With
  // base 100, increment 20, ratio 10, effect 1 and level 3, the price is 100 + 40 + 10 x 2 x 3 / 2
  // = 170; an effect of 0.5 halves only the base and gives 120.
  const float steps = static_cast<float>(level - 1);
  const float value = baseValue * rwdEffect + increment * steps + expoRatio * steps * static_cast<float>(level) / 2.0f;
  return RoundToInt(value);
}

float IncrementalManager::GetIncrementalRwdEffect() const {
  const Kivra::Ads::AdsManager* ads = mGameManager ? mGameManager->AdsManager : nullptr;
  const int effectLevel = ads ? ads->GetRwdEffectLevel(RwdEffectType::IncrementalStartValue) : 0;
  // The order of the tests matters: a level above 0 can only come from an ads manager, which needs
  // a game manager, so mGameManager is not null by the second test.
  if (effectLevel <= 0 || !mGameManager->RemoteConfigManager) return 1.0f;
  return mGameManager->RemoteConfigManager->GetIncrementalRwdEffectValue(effectLevel);
}

bool IncrementalManager::IsMaxLevel(IncrementalTypes type) const {
  const ::IncrementalData* data = GetIncrementalData(type);
  // A missing record also answers false, so false alone does not mean another level can be bought.
  return data && IsMaxLevel(data->Level, data->MaxLevel);
}

bool IncrementalManager::IsMaxLevel(LevelEndIncrementalTypes type) const {
  const ::LevelEndIncrementalData* data = GetLevelEndIncrementalData(type);
  return data && IsMaxLevel(data->Level, data->MaxLevel);
}

std::optional<int> IncrementalManager::GetPrice(IncrementalTypes type) const {
  const ::IncrementalData* data = GetIncrementalData(type);
  // The stored level is the one already reached and prices the next purchase: level 3 of 4 is
  // priced with level 3, while level 3 of 3 has no price.
  if (!data || IsMaxLevel(data->Level, data->MaxLevel)) return std::nullopt;
  return PriceAtLevel(type, data->Level);
}

std::optional<int> IncrementalManager::GetPrice(LevelEndIncrementalTypes type) const {
  const ::LevelEndIncrementalData* data = GetLevelEndIncrementalData(type);
  if (!data || IsMaxLevel(data->Level, data->MaxLevel)) return std::nullopt;
  return PriceAtLevel(type, data->Level);
}

namespace {

using CoeffAccessor = float (RemoteConfigManager::*)(PricingCoeffType) const;

// Picks the member function that reads a type's coefficients, so one pricing routine serves both
// upgrade families. A value without a case ends at the null below, which PriceWith turns into an
// empty price. A new type needs its case here and in the purchase and analytics switches.
CoeffAccessor PricingOf(IncrementalTypes type) {
  switch (type) {
    case IncrementalTypes::Income:
      return &RemoteConfigManager::GetIncIncomePricingCoeffList;
    case IncrementalTypes::PressCount:
      return &RemoteConfigManager::GetIncPressCountPricingCoeffList;
    case IncrementalTypes::StartingMoney:
      return &RemoteConfigManager::GetIncStartingMoneyPricingCoeffList;
  }
  return nullptr;
}

CoeffAccessor PricingOf(LevelEndIncrementalTypes type) {
  switch (type) {
    case LevelEndIncrementalTypes::FirePower:
      return &RemoteConfigManager::GetFirePowerCoeffList;
    case LevelEndIncrementalTypes::FireRate:
      return &RemoteConfigManager::GetFireRateCoeffList;
  }
  return nullptr;
}

// The price from a coefficient list; empty without a list or a configuration.
std::optional<int> PriceWith(const RemoteConfigManager* rc, CoeffAccessor coefficient, float rwdEffect, int level) {
  if (!rc || !coefficient) return std::nullopt;
  return IncrementalManager::CalculatePrice((rc->*coefficient)(PricingCoeffType::BaseValue),
                                            (rc->*coefficient)(PricingCoeffType::Increment),
                                            (rc->*coefficient)(PricingCoeffType::ExpoRatio), rwdEffect, level);
}

}  // namespace

std::optional<int> IncrementalManager::PriceAtLevel(IncrementalTypes type, int level) const {
  return PriceWith(mGameManager ? mGameManager->RemoteConfigManager : nullptr, PricingOf(type),
                   GetIncrementalRwdEffect(), level);
}

// Level-end upgrades share the rewarded factor with the main ones, so raising
// IncrementalStartValue through either family affects the base part of prices in both.
std::optional<int> IncrementalManager::PriceAtLevel(LevelEndIncrementalTypes type, int level) const {
  return PriceWith(mGameManager ? mGameManager->RemoteConfigManager : nullptr, PricingOf(type),
                   GetIncrementalRwdEffect(), level);
}

std::optional<int> IncrementalManager::GetIncrementalMergePrice() const {
  const ::IncrementalMergeData* merge = GetIncrementalMergeData();
  if (!merge) return std::nullopt;
  if (merge->UseMultiplier) {
    // Cost 100, multiplier 1.5 and level 4 give 337.5, truncated to 337. Truncating first leaves
    // RoundToInt no fraction to round up; it only converts, keeping huge values inside int.
    const float price =
        static_cast<float>(merge->InitialCost) * std::pow(merge->Multiplier, static_cast<float>(merge->Level - 1));
    return RoundToInt(std::trunc(price));
  }
  // Level 1 takes entry 0; level 0 or a level past the list gives no price instead of an
  // out-of-range read.
  const int index = merge->Level - 1;
  if (index < 0 || index >= static_cast<int>(merge->CostList.size())) return std::nullopt;
  return merge->CostList[static_cast<std::size_t>(index)];
}

// --- purchases ---

void IncrementalManager::PayForPurchase(int cost) {
  if (mGameManager->VibrationsManager) mGameManager->VibrationsManager->PlayVibration(engine::HapticKind::LightImpact);
  // A rewarded purchase costs nothing; a negative cost must never pay out coins.
  if (cost > 0 && mGameManager->PlayerManager) mGameManager->PlayerManager->CoinCountUpdated(-cost);
}

bool IncrementalManager::IncrementalPurchased(IncrementalTypes type, int cost) {
  if (!mGameManager) return false;
  // Tested before any coins move, so a purchase that cannot raise a level takes nothing, and the
  // later steps can rely on the record.
  if (!GetIncrementalData(type)) {
    spdlog::error("IncrementalManager : purchase of {} refused: no saved upgrade record of that type", ToString(type));
    return false;
  }
  PayForPurchase(cost);
  // Must come before the effect and the analytics, which read the level from the record: a
  // purchase made at level 2 is applied and reported as level 3.
  UpdateIncrementalDataLevel(type);
  OnIncrementalPurchased.Raise(type, cost);
  ApplyImmediateEffect(type);
  SendIncrementalCustomEvents(type, cost);
  if (cost <= 0) RaiseRewardedEffects(type);
  return true;
}

void IncrementalManager::ApplyImmediateEffect(IncrementalTypes type) {
  const Player* player = mGameManager->PlayerManager ? mGameManager->PlayerManager->CurrentPlayer : nullptr;
  ::Machine* machine = player ? player->Machine : nullptr;
  switch (type) {
    case IncrementalTypes::StartingMoney: {
      if (!machine) return;
      const ::IncrementalData* data = GetIncrementalData(type);
      const float amount = mGameManager->RemoteConfigManager
                               ? mGameManager->RemoteConfigManager->GetIncStartingMoneyIncreaseAmount()
                               : 0;
      // Sets the total instead of adding to it, so applying the same level twice gives the same
      // money. The amount is rounded before it is multiplied: 2.5 becomes 2, and level 3 yields 2
      // x 2 = 4. Level 1 yields nothing.
      machine->TotalMoney = static_cast<float>(RoundToInt(amount)) * static_cast<float>(data->Level - 1);
      machine->UpdateDisplay(machine->TotalMoney);
      break;
    }
    case IncrementalTypes::PressCount:
      if (machine) machine->SetStartMoney();
      // Reset only after the machine has taken its start money; either step is skipped alone when
      // its object is missing.
      if (mGameManager->LevelManager && mGameManager->LevelManager->LevelEndObject)
        mGameManager->LevelManager->LevelEndObject->OnReset();
      break;
    case IncrementalTypes::Income:
      break;  // paid out at the level end
  }
}

void IncrementalManager::RaiseRewardedEffects(IncrementalTypes type) {
  Kivra::Ads::AdsManager* ads = mGameManager->AdsManager;
  if (!ads) return;
  switch (type) {
    case IncrementalTypes::Income:
      // GetIncrementalRwdEffect reads this level, so a rewarded income upgrade feeds into later
      // upgrade prices.
      ads->IncreaseRwdEffectLevel(RwdEffectType::IncrementalStartValue);
      break;
    case IncrementalTypes::PressCount:
      ads->IncreaseRwdEffectLevel(RwdEffectType::Gate);
      ads->IncreaseRwdEffectLevel(RwdEffectType::Milestone);
      ads->ActivateGateBaseBoost();
      break;
    case IncrementalTypes::StartingMoney:
      ads->IncreaseRwdEffectLevel(RwdEffectType::Milestone);
      break;
  }
}

bool IncrementalManager::LevelEndIncrementalPurchased(LevelEndIncrementalTypes type, int cost) {
  if (!mGameManager) return false;
  if (!GetLevelEndIncrementalData(type)) {
    spdlog::error("IncrementalManager : purchase of {} refused: no saved level-end upgrade record of that type",
                  ToString(type));
    return false;
  }
  PayForPurchase(cost);
  UpdateLevelEndIncrementalDataLevel(type);
  OnLevelEndIncrementalPurchased.Raise(type, cost);
  SendLevelEndIncrementalCustomEvents(type, cost);
  // Both level-end types raise the same effect, so there is no switch by type here.
  if (cost <= 0 && mGameManager->AdsManager)
    mGameManager->AdsManager->IncreaseRwdEffectLevel(RwdEffectType::IncrementalStartValue);
  return true;
}

void IncrementalManager::MergePurchased(int cost) {
  if (!mGameManager) return;
  // Charged directly instead of through PayForPurchase, so a merge gives no haptic pulse from
  // here.
  if (cost > 0 && mGameManager->PlayerManager) mGameManager->PlayerManager->CoinCountUpdated(-cost);
  UpdateIncrementalMergeLevel();
  OnMergePurchased.Raise(cost);
}

bool IncrementalManager::CanShowLevelEndIncremetals() const {
  return LevelEndIncrementalOffer && LevelEndIncrementalOffer->CanButtonsShow();
}

// --- analytics ---

void IncrementalManager::SendIncrementalCustomEvents(IncrementalTypes type, int cost) {
  CustomEventManager* events = mGameManager ? mGameManager->CustomEventManager : nullptr;
  const ::IncrementalData* data = GetIncrementalData(type);
  if (!events || !data) return;
  const bool isRwd = cost <= 0;
  switch (type) {
    case IncrementalTypes::Income:
      // A rewarded purchase sends two events, the finished advertisement first and then the
      // purchase with its rewarded flag.
      if (isRwd) events->SendRwAdCompleted(CustomEventRwAdTypeParams::INC_INCOME);
      events->SendIncrementalIncomePurchasedEvent(data->Level, isRwd);
      break;
    case IncrementalTypes::PressCount:
      if (isRwd) events->SendRwAdCompleted(CustomEventRwAdTypeParams::INC_PRESS_COUNT);
      events->SendIncrementalPressCountPurchasedEvent(data->Level, isRwd);
      break;
    case IncrementalTypes::StartingMoney:
      if (isRwd) events->SendRwAdCompleted(CustomEventRwAdTypeParams::INC_STARTING_MONEY);
      events->SendIncrementalStartingMoneyPurchasedEvent(data->Level, isRwd);
      break;
  }
}

void IncrementalManager::SendLevelEndIncrementalCustomEvents(LevelEndIncrementalTypes type, int cost) {
  CustomEventManager* events = mGameManager ? mGameManager->CustomEventManager : nullptr;
  const ::LevelEndIncrementalData* data = GetLevelEndIncrementalData(type);
  if (!events || !data) return;
  const bool isRwd = cost <= 0;
  switch (type) {
    case LevelEndIncrementalTypes::FirePower:
      if (isRwd) events->SendRwAdCompleted(CustomEventRwAdTypeParams::LEVEL_END_INC_FIRE_POWER);
      events->SendIncrementalFirePowerPurchasedEvent(data->Level, isRwd);
      break;
    case LevelEndIncrementalTypes::FireRate:
      if (isRwd) events->SendRwAdCompleted(CustomEventRwAdTypeParams::LEVEL_END_INC_FIRE_RATE);
      events->SendIncrementalFireRatePurchasedEvent(data->Level, isRwd);
      break;
  }
}

int IncrementalManager::OnValidate() const {
  // Both lists are checked even when the first has faults, so one run logs them all.
  return ValidateList(IncrementalDataList) + ValidateList(LevelEndIncrementalDataList);
}

void IncrementalManager::SavePlayerData() {
  if (mGameManager && mGameManager->JsonConverter) mGameManager->JsonConverter->SavePlayerData();
}
