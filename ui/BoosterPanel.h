#pragma once
// The small overlay with one button per booster (today the double press). It
// hides when a level ends and during the mini game, and comes back after the
// mini game and on the way back to the main menu.
#include <vector>

#include "core/enums/BoosterTypes.h"
#include "platform/core/Event.h"
#include "ui/UIPanel.h"

class BoosterButton;

class BoosterPanel : public UIPanel {
 public:
  std::vector<BoosterButton*> BoosterButtonList;  // set in the scene

  using UIPanel::Initialize;
  void Initialize(::UIManager* uiManager) override;

 private:
  void Purchase(BoosterTypes type);
  void OnResetToMainMenu();
  void OnCoinCountChanged();

  engine::SubscriptionList mSubscriptions;
};
