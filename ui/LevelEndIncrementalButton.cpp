/*
 * Turns one upgrade's save record into the name, level, price and effect texts on its button, and
 * answers whether it can be bought or shown. UpdateLabels stores the record pointer that the
 * price, level-cap and effect methods read later, so it has to run first and again after each
 * level change. Remote config supplies the effect numbers and the purchase state;
 * IncrementalManager supplies the price.
 */
#include "ui/LevelEndIncrementalButton.h"

#include <string>

#include "config/RemoteConfigManager.h"
#include "core/GameManager.h"
#include "core/NumberFormat.h"
#include "core/Utilities.h"
#include "progression/IncrementalManager.h"
#include "save/PlayerManager.h"

void LevelEndIncrementalButton::UpdateLabels(LevelEndIncrementalData* data) {
  mData = data;
  if (!mData) return;
  SetLabels(mData->Name, mData->Level, Utilities::ToCoinString(GetCurrentCost()), EffectLabel());
  UpdateInteraction();
}

// The price follows the record's present level, so it changes as soon as the level does. Without a
// record or a manager it is 0.
int LevelEndIncrementalButton::GetCurrentCost() const {
  const GameManager* gm = Game();
  if (!mData || !gm || !gm->IncrementalManager) return 0;
  // A type the game does not know prices itself at its level.
  return gm->IncrementalManager->PriceAtLevel(Type, mData->Level).value_or(mData->Level);
}

bool LevelEndIncrementalButton::CanPurchase() const {
  const GameManager* gm = Game();
  return gm && gm->PlayerManager && gm->PlayerManager->GetTotalCoinCount() >= GetCurrentCost();
}

bool LevelEndIncrementalButton::IsMaxLevel() const {
  return mData && IncrementalManager::IsMaxLevel(mData->Level, mData->MaxLevel);
}

void LevelEndIncrementalButton::UpdateInteraction() { ApplyInteraction(IsMaxLevel(), CanPurchase(), true); }

// With no config manager the state falls back to 0, which leaves the decision to the coins alone.
bool LevelEndIncrementalButton::CanShow() const {
  const GameManager* gm = Game();
  // An unknown type answers -99, which counts as showable.
  const int state = gm && gm->RemoteConfigManager ? gm->RemoteConfigManager->GetLevelEndIncPurchaseState(Type) : 0;
  return state != 0 || CanPurchase();
}

// Both effects grow linearly from level 1, which gets the bare start value. With a start of 5 and
// an increase of 2, level 3 shows 5 + 2 * 2 = 9 now and 11 next.
std::string LevelEndIncrementalButton::EffectLabel() const {
  const GameManager* gm = Game();
  const RemoteConfigManager* rc = gm ? gm->RemoteConfigManager : nullptr;
  if (!mData || !rc) return {};
  const int level = mData->Level;
  const bool max = IsMaxLevel();
  switch (Type) {
    case LevelEndIncrementalTypes::FirePower: {
      // Money added to every stack the gun shoots.
      auto bonus = [rc](int l) { return rc->GetFirePowerStartValue() + rc->GetFirePowerIncreaseAmount() * (l - 1); };
      return UpgradeButton::EffectLabel(max, std::to_string(bonus(level)), std::to_string(bonus(level + 1)), "+", "");
    }
    case LevelEndIncrementalTypes::FireRate: {
      // How much shorter the wait between two shots is.
      auto percent = [rc](int l) {
        // A start of 0.1 and an increase of 0.05 give 0.2 at level 3, shown as 20 percent.
        const float ratio = rc->GetFireRateStartValue() + rc->GetFireRateIncreaseRatio() * static_cast<float>(l - 1);
        return NumberFormat::RoundHalfEven(ratio * 100.0f);
      };
      return UpgradeButton::EffectLabel(max, std::to_string(percent(level)), std::to_string(percent(level + 1)), "+",
                                        "%");
    }
  }
  return {};
}
