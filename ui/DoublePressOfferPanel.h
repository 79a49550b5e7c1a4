#pragma once
// The double-press offer: shown in place of the main menu when the booster has
// an offer waiting there (a double-press gate was driven through). Claim
// starts the booster after a rewarded advertisement; either way the main menu
// opens when it closes.
#include <glm/glm.hpp>
#include <memory>

#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "ui/UIPanel.h"

class CustomButton;
namespace engine {
class Image;
}

class DoublePressOfferPanel : public UIPanel {
 public:
  static constexpr float BOB_HEIGHT = 100.0f;
  static constexpr float BOB_SECONDS = 0.35f;

  // set in the scene
  CustomButton* ButtonClaim = nullptr;
  CustomButton* ButtonNoThanks = nullptr;
  engine::Image* mPressMachine = nullptr;

  using UIPanel::Initialize;
  void Initialize(::UIManager* uiManager) override;
  void ShowPanel() override;
  // Then the main menu.
  void HidePanel() override;
  void OnDestroy() override;

 private:
  void Bob();
  void OnClaimClicked();
  void Claim();
  void OnNoThanksClicked();

  glm::vec2 mDefaultYPosition{0.0f};
  engine::Tween mPressMachineTween;
  engine::Sequence mOpenNoThanksButtonsSequence;
  std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};
