#pragma once
// A card that presents a new item: a header, an icon, two texts and a Claim
// button that can pulse. Nothing in the game opens it yet; a later feature
// fills it with UpdateLabels and shows it.
#include <string>

#include "platform/tween/Tween.h"
#include "ui/PanelSprite.h"
#include "ui/UIPanel.h"

class CustomButton;
namespace engine {
class Image;
class RichText;
}  // namespace engine

class NewItemPanel : public UIPanel {
 public:
  static constexpr float CLAIM_PULSE_SCALE = 1.2f;
  static constexpr float CLAIM_PULSE_SECONDS = 0.25f;

  // set in the scene
  engine::RichText* HeaderText = nullptr;
  engine::RichText* LeftText = nullptr;
  engine::RichText* RightText = nullptr;
  CustomButton* Claim = nullptr;
  engine::Image* Icon = nullptr;

  using UIPanel::Initialize;
  // Base; Claim closes the card.
  void Initialize(::UIManager* uiManager) override;
  void UpdateLabels(const std::string& headerText, const PanelSprite& icon, const std::string& leftText,
                    const std::string& rightText);
  void ShowPanel() override;
  // With or without the Claim button.
  void ShowPanel(bool claimActive);
  // Claim appears, pulsing without end when asked to.
  void ShowClaim(bool withAnimation);
  // Stops the pulse and puts Claim back at its size.
  void HidePanel() override;

  bool IsClaimPulsing() const { return mClaimTween.IsActive(); }

 private:
  engine::Tween mClaimTween;
};
