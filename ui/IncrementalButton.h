#pragma once
// A main-menu upgrade button (income, press count, starting money): it prices
// the next level itself from the remote coefficients and shows the record it
// holds, so a purchase that raises the record's level shows at the next update.
#include "core/enums/IncrementalTypes.h"
#include "save/IncrementalData.h"
#include "ui/UpgradeButton.h"

class IncrementalButton : public UpgradeButton {
 public:
  IncrementalTypes Type = IncrementalTypes::Income;  // set in the scene

  // Stores the record, writes name, price and level, then the interaction.
  void UpdateLabels(IncrementalData* data);
  // The price of the next level (b x r + i x d + e x d x (d + 1) / 2, d = Level - 1).
  int GetCurrentCost() const;
  bool CanPurchase() const;
  bool IsMaxLevel() const;
  void UpdateInteraction();
  IncrementalData* GetData() const { return mData; }

 private:
  std::string EffectLabel() const;

  IncrementalData* mData = nullptr;
};
