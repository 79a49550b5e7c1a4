/*
 * Turns a tap on a booster's button into a started booster and a saved count. PurchaseBooster
 * picks coins or a rewarded advertisement, and both ways meet in ActivatePurchasedBooster: at once
 * for coins, from the advertisement's call-back otherwise. That reports the purchase and hands
 * over to ActivateBooster, which starts, counts and saves. The booster list and the saved counts
 * share one index, the BoosterTypes value, so the list's order must match the enum.
 */
#include "progression/BoosterManager.h"

#include <spdlog/spdlog.h>

#include "core/Constants.h"
#include "core/GameManager.h"
#include "core/NumberFormat.h"
#include "platform/core/Scene.h"
#include "platform/storage/KeyValueStore.h"
#include "progression/BoosterBase.h"
#include "progression/DoublePressBooster.h"
#include "save/PlayerManager.h"
#include "services/AdsManager.h"
#include "services/CustomEventManager.h"
#include "services/CustomEventRwAdTypeParams.h"
#include "services/SavedRecord.h"

namespace {

// The rewarded-advertisement placement of each booster's button.
const char* RewardedPlacement(BoosterTypes type) {
  // A type without a case of its own gets the double press's placement, so a new booster needs a
  // case here to be told apart.
  switch (type) {
    case BoosterTypes::DoublePress:
      return Kivra::Events::CustomEventRwAdTypeParams::DOUBLE_PRESS_BOOSTER;
  }
  return Kivra::Events::CustomEventRwAdTypeParams::DOUBLE_PRESS_BOOSTER;
}

}  // namespace

void BoosterManager::Initialize(GameManager* gameManager) {
  CustomBehaviour::Initialize(gameManager);
  if (Boosters.empty()) {
    // The game has one booster; a scene without a list still gets it.
    auto* booster = GetScene()->CreateNode("DoublePressBooster", GetNode())->AddComponent<DoublePressBooster>();
    booster->boosterTypes = BoosterTypes::DoublePress;
    Boosters.push_back(booster);
  }
  // Loading follows the fallback booster because the counts are padded to the list's size: one
  // booster and an empty record give {0}.
  LoadBoosterData();
  for (BoosterBase* booster : Boosters) {
    if (booster)
      booster->Initialize(gameManager);
    else
      spdlog::error("BoosterManager : an entry of Boosters is not set in the scene");
  }
  if (gameManager && gameManager->AdsManager) {
    // No interstitial on the way back to the main menu while a booster offer waits there.
    gameManager->AdsManager->SetBoosterOfferCheck([this] { return HasAnyOfferToShowOnResetToMainMenu(); });
    mLinkedToAds = true;
  }
}

void BoosterManager::OnDestroy() {
  *mAlive = false;
  // The ads service lives for the whole process; it must not keep calling in here.
  if (mLinkedToAds && mGameManager && Kivra::Ads::AdsManager::Current() == mGameManager->AdsManager)
    Kivra::Ads::AdsManager::Current()->SetBoosterOfferCheck(nullptr);
  mLinkedToAds = false;
}

void BoosterManager::LoadBoosterData() {
  const char* key = Constants::BOOSTERS_DATA_SAVE_KEY;
  if (engine::KeyValueStore::Instance().HasKey(key)) {
    ::BoosterData loaded;
    mDamagedBackupKey = SavedRecord::Load(key, loaded).BackupKey;
    BoosterData = std::move(loaded);
  }
  // With one booster, saved counts {-2, 3} become {0, 3}: negatives are reset, while counts beyond
  // the list are kept.
  for (int& count : BoosterData.Levels) {
    if (count >= 0) continue;
    spdlog::error("BoosterManager : saved purchase count {} in \"{}\" is negative; it counts as 0", count, key);
    count = 0;
  }
  while (BoosterData.Levels.size() < Boosters.size()) BoosterData.Levels.push_back(0);
}

void BoosterManager::SaveBoosterData() const { SavedRecord::Save(Constants::BOOSTERS_DATA_SAVE_KEY, BoosterData); }

BoosterBase* BoosterManager::GetBooster(BoosterTypes type) const {
  const int index = static_cast<int>(type);
  // Null comes back for a type outside the list and also for an unset entry inside it, so callers
  // must check the result.
  if (index < 0 || index >= static_cast<int>(Boosters.size())) return nullptr;
  return Boosters[static_cast<std::size_t>(index)];
}

bool BoosterManager::ActivateBooster(BoosterTypes type) {
  BoosterBase* booster = GetBooster(type);
  if (!booster) {
    spdlog::error("BoosterManager : no booster of type {}", ToString(type));
    return false;
  }
  // A refused start leaves here, before the count is raised or anything is written.
  if (!booster->Activate()) return false;
  const auto index = static_cast<std::size_t>(type);
  // Keeps the increment in range if the counts are shorter than the list: index 1 with one count
  // grows it to two.
  if (index >= BoosterData.Levels.size()) BoosterData.Levels.resize(index + 1, 0);
  ++BoosterData.Levels[index];
  SaveBoosterData();
  return true;
}

int BoosterManager::GetLevelOfBooster(BoosterTypes type) const {
  // A negative type wraps to a huge index here and so reads as 0.
  const auto index = static_cast<std::size_t>(type);
  return index < BoosterData.Levels.size() ? BoosterData.Levels[index] : 0;
}

bool BoosterManager::HasAnyOfferToShowOnResetToMainMenu() const {
  for (const BoosterBase* booster : Boosters)
    if (booster && booster->HasOfferToShow(false)) return true;
  return false;
}

BoosterManager::PurchaseResult BoosterManager::PurchaseBooster(BoosterTypes type) {
  BoosterBase* booster = GetBooster(type);
  if (!booster || !mGameManager) return PurchaseResult::Ignored;
  switch (booster->GetPurchaseState()) {
    case -1:
      RequestRewardedPurchase(type);
      return PurchaseResult::RewardedRequested;
    case 1: {
      // Converted once, so the amount checked and the amount taken are the same whole number.
      const int price = NumberFormat::Truncate(booster->GetPrice());
      ::PlayerManager* players = mGameManager->PlayerManager;
      if (players && players->CanPurchase(price)) {
        players->CoinCountUpdated(-price);
        ActivatePurchasedBooster(type, false);
        return PurchaseResult::BoughtWithCoins;
      }
      // Reached when coins are short, and also when there is no player manager to pay from.
      RequestRewardedPurchase(type);
      return PurchaseResult::RewardedRequested;
    }
    default:
      return PurchaseResult::Ignored;
  }
}

void BoosterManager::RequestRewardedPurchase(BoosterTypes type) {
  // Uses mGameManager unchecked, relying on PurchaseBooster having returned early without one.
  if (mGameManager->CustomEventManager) mGameManager->CustomEventManager->SendRwAdTapped(RewardedPlacement(type));
  Kivra::Ads::AdsManager* ads = mGameManager->AdsManager;
  if (!ads) {
    spdlog::error("BoosterManager : no ads service; the rewarded purchase of {} cannot be offered", ToString(type));
    return;
  }
  // The advertisement may finish after this manager is gone. The lock fails once the manager is
  // freed, and the flag reads false after OnDestroy, so `this` is used only while both tests pass.
  std::weak_ptr<bool> alive = mAlive;
  ads->ShowRewarded(
      [this, alive, type] {
        if (auto a = alive.lock(); a && *a) ActivatePurchasedBooster(type, true);
      },
      nullptr);
}

bool BoosterManager::ActivatePurchasedBooster(BoosterTypes type, bool isRwd) {
  if (CustomEventManager* events = mGameManager ? mGameManager->CustomEventManager : nullptr) {
    if (isRwd) events->SendRwAdCompleted(RewardedPlacement(type));
    // Must stay ahead of ActivateBooster, which raises the count: a first purchase is reported
    // with 0 and then saved as 1.
    if (type == BoosterTypes::DoublePress) events->SendDoublePressBoosterPurchasedEvent(GetLevelOfBooster(type), isRwd);
  }
  return ActivateBooster(type);
}
