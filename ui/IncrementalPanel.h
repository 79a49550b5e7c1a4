#pragma once
// The upgrade panel on the main menu: income, press count and starting money,
// each bought with coins or, when the coins run short, with a rewarded
// advertisement; plus the optional merge button. Shown and hidden by the main
// menu, hidden when a level is completed; the buttons follow every coin change,
// purchase, rewarded success and return to the main menu.
#include <vector>

#include "core/enums/IncrementalTypes.h"
#include "platform/core/Event.h"
#include "ui/UIPanel.h"

class IncrementalButton;
class MergeButton;

class IncrementalPanel : public UIPanel {
 public:
  // set in the scene
  ::MergeButton* ButtonMerge = nullptr;
  // Element 2 is the starting-money button.
  std::vector<IncrementalButton*> IncrementalButtonsList;

  using UIPanel::Initialize;
  // Without GameOptions.UseIncremental the panel never shows and listens to nothing.
  void Initialize(::UIManager* uiManager) override;
  void ShowPanel() override;

  // Every upgrade button from its record, then the merge button when it is used.
  void UpdateButtons();
  IncrementalButton* GetButton(IncrementalTypes type) const;

  void OnDestroy() override { mSubscriptions.Clear(); }

 private:
  bool UseIncremental() const;
  bool UseMerge() const;
  void UpdateIncrementalButtons();
  void UpdateMergeButton();
  void BuyWithCoins(IncrementalTypes type);
  void BuyWithRewarded(IncrementalTypes type);
  void BuyMerge();

  engine::SubscriptionList mSubscriptions;
};
