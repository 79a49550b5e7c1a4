#pragma once
// The chest offer: after the level in which the third key was collected, a
// chest opens and offers the next money-gun start level for a rewarded
// advertisement. The keys are used up when it opens, whatever the answer.
// Closing it goes on with the level-completed chain.
#include <memory>
#include <vector>

#include "platform/tween/Sequence.h"
#include "ui/PanelSprite.h"
#include "ui/UIPanel.h"

class CustomButton;
namespace engine {
class Image;
class RectTransform;
class RichText;
}  // namespace engine

class KeyChestOfferPanel : public UIPanel {
 public:
  static constexpr float KEY_START_SCALE = 3.0f;
  static constexpr float KEY_LAND_SECONDS = 0.5f;
  static constexpr float LID_SECONDS = 0.5f;
  static constexpr float CLOSED_LID_SCALE_X = 0.5f;
  static constexpr float GUN_GROW_SECONDS = 1.0f;
  static constexpr float LEVELS_START_Y = -1600.0f;
  static constexpr float LEVELS_END_Y = -350.0f;
  static constexpr float LEVELS_SLIDE_SECONDS = 0.5f;

  // set in the scene
  CustomButton* ButtonClaim = nullptr;
  CustomButton* ButtonNoThanks = nullptr;
  engine::RectTransform* MoneyGunLevelParent = nullptr;
  engine::RichText* CurrentMoneyGunLevelText = nullptr;
  engine::RichText* NextMoneyGunLevelText = nullptr;
  engine::RectTransform* UnlockedMoneyGunImage = nullptr;
  engine::RectTransform* ChestTopClosedImage = nullptr;
  engine::RectTransform* ChestTopOpenedImage = nullptr;
  std::vector<engine::Image*> KeyList;  // the three keys of the animation
  std::vector<PanelSprite> GunSprites;  // indexed by the shown level

  using UIPanel::Initialize;
  void Initialize(::UIManager* uiManager) override;
  void ShowPanel() override;
  // Then the level-end upgrades or the level finished panel.
  void HidePanel() override;
  void OnDestroy() override;

  bool IsChestAnimationPlaying() const { return mChestSequence.IsPlaying(); }

 private:
  void UpdateLabels();
  void PlayChestAnimation();
  void OnClaimClicked();
  void Claim();
  void OnNoThanksClicked();
  int MoneyGunStartLevel() const;

  engine::Sequence mOpenNoThanksButtonsSequence;
  engine::Sequence mChestSequence;
  std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};
