/*
 * Fills an upgrade button from one upgrade record. UpdateLabels keeps the record pointer, and
 * price, maximum and effect text are worked out from its current level on each call, so nothing
 * here goes stale between updates. Labels are written first, then UpdateInteraction passes
 * maximum, affordability and the rewarded switch to the base class.
 */
#include "ui/IncrementalButton.h"

#include <string>

#include "config/RemoteConfigManager.h"
#include "core/GameManager.h"
#include "core/NumberFormat.h"
#include "core/Utilities.h"
#include "progression/IncrementalManager.h"
#include "save/PlayerManager.h"

void IncrementalButton::UpdateLabels(IncrementalData* data) {
  mData = data;
  // A null record is stored too, but the labels keep their last text.
  if (!mData) return;
  SetLabels(mData->Name, mData->Level, Utilities::ToCoinString(GetCurrentCost()), EffectLabel());
  UpdateInteraction();
}

int IncrementalButton::GetCurrentCost() const {
  const GameManager* gm = Game();
  if (!mData || !gm || !gm->IncrementalManager) return 0;
  // A type the game does not know prices itself at its level.
  return gm->IncrementalManager->PriceAtLevel(Type, mData->Level).value_or(mData->Level);
}

bool IncrementalButton::CanPurchase() const {
  const GameManager* gm = Game();
  // A balance equal to the price is enough.
  return gm && gm->PlayerManager && gm->PlayerManager->GetTotalCoinCount() >= GetCurrentCost();
}

bool IncrementalButton::IsMaxLevel() const {
  return mData && IncrementalManager::IsMaxLevel(mData->Level, mData->MaxLevel);
}

void IncrementalButton::UpdateInteraction() {
  const GameManager* gm = Game();
  const bool rewardedOn = gm && gm->RemoteConfigManager && gm->RemoteConfigManager->IsIncRwOn(Type);
  ApplyInteraction(IsMaxLevel(), CanPurchase(), rewardedOn);
}

std::string IncrementalButton::EffectLabel() const {
  const GameManager* gm = Game();
  const RemoteConfigManager* rc = gm ? gm->RemoteConfigManager : nullptr;
  if (!mData || !rc) return {};
  const int level = mData->Level;
  const bool max = IsMaxLevel();
  switch (Type) {
    case IncrementalTypes::Income: {
      // The reward factor of the level-finished panel.
      auto factor = [rc](int l) {
        // Level 1 gives the plain start value. With a start of 1.0 and an increase of 0.1, level 3
        // gives 1.2 and the next level 1.3.
        return rc->GetIncIncomeStartValue() + rc->GetIncIncomeIncreaseAmount() * static_cast<float>(l - 1);
      };
      return UpgradeButton::EffectLabel(max, NumberFormat::FormatFixed(factor(level), 1),
                                        NumberFormat::FormatFixed(factor(level + 1), 1), "x", "");
    }
    case IncrementalTypes::PressCount:
      // Banknotes start at the press-count level.
      return UpgradeButton::EffectLabel(max, std::to_string(level), std::to_string(level + 1), "$", "");
    case IncrementalTypes::StartingMoney: {
      // The step is rounded once, before multiplying, so the amounts stay whole multiples of it.
      // With a step of 50, level 3 shows 100 now and 150 next; level 1 shows 0.
      const int step = NumberFormat::RoundHalfEven(rc->GetIncStartingMoneyIncreaseAmount());
      return UpgradeButton::EffectLabel(max, Utilities::ShortenNumber(step * (level - 1)),
                                        Utilities::ShortenNumber(step * level), "$", "");
    }
  }
  return {};
}
