#pragma once
// The money-gun upgrades offered after a level (fire power, fire rate), with
// the coin balance and a Continue that goes on to the level finished panel.
// It opens only from the level-completed chain, when every button can show.
#include <vector>

#include "core/enums/LevelEndIncrementalTypes.h"
#include "platform/core/Event.h"
#include "progression/ILevelEndIncrementalOffer.h"
#include "ui/UIPanel.h"

class CustomButton;
class LevelEndIncrementalButton;
namespace engine {
class RichText;
}

class LevelEndIncrementalPanel : public UIPanel, public ILevelEndIncrementalOffer {
 public:
  // set in the scene
  CustomButton* ButtonContinue = nullptr;
  std::vector<LevelEndIncrementalButton*> IncrementalButtonsList;
  engine::RichText* CoinCount = nullptr;

  using UIPanel::Initialize;
  void Initialize(::UIManager* uiManager) override;
  // Base, then the coin balance without pulse.
  void ShowPanel() override;
  // Every button of the list can show.
  bool CanButtonsShow() const override;

  void UpdateButtons();
  LevelEndIncrementalButton* GetButton(LevelEndIncrementalTypes type) const;

  void OnDestroy() override { mSubscriptions.Clear(); }

 private:
  void OnCoinCountChanged();
  void BuyWithCoins(LevelEndIncrementalTypes type);
  void BuyWithRewarded(LevelEndIncrementalTypes type);
  void Continue();

  engine::SubscriptionList mSubscriptions;
};
