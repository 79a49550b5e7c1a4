#pragma once
// The new machine offer: a new machine look with a higher press rate and, for
// some machines, one more row, for a rewarded advertisement. It opens when the
// new-machine progress of the level finished panel is full; closing it hands
// back to that panel's reward. An offer left open when the game stopped counts
// as refused on the next start.
#include <memory>

#include "platform/tween/Sequence.h"
#include "ui/PanelSprite.h"
#include "ui/UIPanel.h"

class CustomButton;
namespace engine {
class Image;
class Node;
class RichText;
}  // namespace engine

class NewMachineOfferPanel : public UIPanel {
 public:
  // set in the scene
  CustomButton* ButtonClaim = nullptr;
  CustomButton* ButtonNoThanks = nullptr;
  engine::Image* BgImage = nullptr;      // the machine's background
  engine::Image* FilledImage = nullptr;  // the machine, shown full
  engine::RichText* RatioText = nullptr;
  engine::RichText* RateChangeText = nullptr;
  engine::RichText* PartChangeText = nullptr;
  engine::Node* RateChangeObj = nullptr;
  engine::Node* PartChangeObj = nullptr;

  using UIPanel::Initialize;
  void Initialize(::UIManager* uiManager) override;
  void SetOfferImages(const PanelSprite& machineIcon, const PanelSprite& machineBg);
  void ShowPanel() override;
  // Then the level's reward follows.
  void HidePanel() override;
  void OnDestroy() override;

 private:
  void UpdateLabels();
  void OnClaimClicked();
  void Claim();
  void Lost();
  void ForgetOffer();

  engine::Sequence mOpenNoThanksButtonsSequence;
  std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};
