/*
 * Fills and shows an item card whose button closes it. UpdateLabels sets the content separately
 * from ShowPanel, so callers fill the card first. The pulse tween lives from ShowClaim until
 * HidePanel stops it.
 */
#include "ui/NewItemPanel.h"

#include "platform/tween/TweenManager.h"
#include "platform/ui/RichText.h"
#include "ui/CustomButton.h"

void NewItemPanel::Initialize(::UIManager* uiManager) {
  UIPanel::Initialize(uiManager);
  if (Claim)
    Claim->Initialize(
        uiManager, [this] { HidePanel(); }, true);
}

void NewItemPanel::UpdateLabels(const std::string& headerText, const PanelSprite& icon, const std::string& leftText,
                                const std::string& rightText) {
  if (HeaderText) HeaderText->SetText(headerText);
  icon.ShowOn(Icon);
  if (LeftText) LeftText->SetText(leftText);
  if (RightText) RightText->SetText(rightText);
}

void NewItemPanel::ShowPanel() { UIPanel::ShowPanel(); }

void NewItemPanel::ShowPanel(bool claimActive) {
  if (Claim) Claim->GetNode()->SetActive(claimActive);
  UIPanel::ShowPanel();
}

void NewItemPanel::ShowClaim(bool withAnimation) {
  if (!Claim) return;
  engine::Node* node = Claim->GetNode();
  if (withAnimation) {
    // A repeated call replaces the pulse instead of stacking a second endless one.
    mClaimTween.Kill();
    mClaimTween = engine::TweenManager::Of(node)
                      .LocalScale(node, CLAIM_PULSE_SCALE, CLAIM_PULSE_SECONDS)
                      .SetLoops(-1, engine::LoopType::Restart);
  }
  node->SetActive(true);
}

void NewItemPanel::HidePanel() {
  UIPanel::HidePanel();
  if (mClaimTween.IsActive()) {
    mClaimTween.Kill();
    // The killed pulse can stop anywhere between 1.0 and 1.2, so the scale is reset for the next
    // opening.
    if (Claim) Claim->GetNode()->SetLocalScale(1.0f);
  }
}
