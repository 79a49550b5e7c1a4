#pragma once
// The new pipe offer: after a level in which the player picked up the
// collectable pipe, keep the next pipe level for good for a rewarded
// advertisement. Closing it goes on with the level-completed chain.
#include <memory>
#include <vector>

#include "platform/tween/Sequence.h"
#include "ui/PanelSprite.h"
#include "ui/UIPanel.h"

class CustomButton;
namespace engine {
class Image;
class RichText;
}  // namespace engine

class NewPipeOfferPanel : public UIPanel {
 public:
  // set in the scene
  CustomButton* ButtonClaim = nullptr;
  CustomButton* ButtonNoThanks = nullptr;
  engine::Image* mImageCurrent = nullptr;
  engine::Image* mImageNext = nullptr;
  engine::RichText* mTextCurrentLevel = nullptr;
  engine::RichText* mTextNextLevel = nullptr;
  engine::RichText* mTextCurrentEffect = nullptr;
  engine::RichText* mTextNextEffect = nullptr;
  engine::RichText* EffectText = nullptr;  // not used
  std::vector<PanelSprite> DefaultPipeSprites;
  // Entry 0 keeps its scene value; the others are refilled at Initialize.
  std::vector<PanelSprite> PipeSprites;

  using UIPanel::Initialize;
  void Initialize(::UIManager* uiManager) override;
  void ShowPanel() override;
  // Then the chest offer, the level-end upgrades or the level finished panel.
  void HidePanel() override;
  void OnDestroy() override;

 private:
  void UpdateLabels();
  void OnClaimClicked();
  void Claim();
  void Lost();

  engine::Sequence mOpenNoThanksButtonsSequence;
  std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};
