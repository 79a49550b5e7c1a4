#pragma once
// A money-gun upgrade button of the level-end panel (fire power, fire rate):
// priced like the main upgrades, with its own rule for whether it can show.
#include "core/enums/LevelEndIncrementalTypes.h"
#include "save/LevelEndIncrementalData.h"
#include "ui/UpgradeButton.h"

class LevelEndIncrementalButton : public UpgradeButton {
 public:
  LevelEndIncrementalTypes Type = LevelEndIncrementalTypes::FirePower;  // set in the scene

  void UpdateLabels(LevelEndIncrementalData* data);
  // The formula price; a type without coefficients prices itself at its level.
  int GetCurrentCost() const;
  bool CanPurchase() const;
  bool IsMaxLevel() const;
  void UpdateInteraction();
  // The remote purchase state is not 0, or the coins cover the price.
  bool CanShow() const;
  LevelEndIncrementalData* GetData() const { return mData; }

 private:
  std::string EffectLabel() const;

  LevelEndIncrementalData* mData = nullptr;
};
