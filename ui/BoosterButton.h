#pragma once
// The button that sells one booster: the rewarded look, or the coin look with
// the price when the booster is bought with coins and the player can pay. It
// shows from the configured level on and hides while its booster runs.
#include <vector>

#include "core/enums/BoosterTypes.h"
#include "platform/core/Event.h"
#include "ui/CustomButton.h"

class BoosterBase;
namespace engine {
class Node;
class RichText;
}  // namespace engine

class BoosterButton : public CustomButton {
 public:
  // Entries of States: 1 the rewarded look, 2 the coin look carrying PriceText.
  static constexpr int REWARDED_STATE = 1;
  static constexpr int COIN_STATE = 2;

  BoosterTypes Type = BoosterTypes::DoublePress;  // set in the scene
  engine::RichText* NameText = nullptr;           // set in the scene
  engine::RichText* PriceText = nullptr;          // set in the scene
  std::vector<engine::Node*> States;              // set in the scene

  using CustomButton::Initialize;
  // Base; fetches the booster, hides when it starts; ResetButton.
  void Initialize(::UIManager* uiManager, ClickCallback onClick, bool active) override;
  void UpdateLabels();
  void ShowButton();
  void HideButton();
  // Shown when the booster is on and the level is past "DoublePressActivationLevel".
  void ResetButton();

  BoosterBase* Booster() const { return mBoosterBase; }

 private:
  bool CanPurchase() const;

  BoosterBase* mBoosterBase = nullptr;
  engine::Subscription mActiveSubscription;
};
