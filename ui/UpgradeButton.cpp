/*
 * Fills in the labels of an upgrade button and decides whether it, its rewarded twin or neither
 * can be used.
 */
#include "ui/UpgradeButton.h"

#include "platform/core/Node.h"
#include "platform/ui/RichText.h"
#include "ui/UIManager.h"

GameManager* UpgradeButton::Game() const { return UIManager ? UIManager->GetGameManager() : nullptr; }

// Reads the twin's own active flag, so it can be true while a parent is hidden.
bool UpgradeButton::IsRewardedShown() const { return ButtonRewarded && ButtonRewarded->GetNode()->ActiveSelf(); }

void UpgradeButton::SetLabels(const std::string& name, int level, const std::string& cost, const std::string& effect) {
  if (NameText) NameText->SetText(name);
  if (CostText) CostText->SetText(cost);
  if (LevelText) LevelText->SetText(LEVEL_PREFIX + std::to_string(level));
  if (EffectText) EffectText->SetText(effect);
}

void UpgradeButton::ApplyInteraction(bool isMax, bool canPurchase, bool rewardedAllowed) {
  if (isMax) {
    // SetLabels writes the same text, so it has to run before ApplyInteraction, or the price would
    // replace "MAX".
    if (CostText) CostText->SetText(MAX_TEXT);
    if (ButtonRewarded) ButtonRewarded->GetNode()->SetActive(false);
    SetInteractionWithoutColor(false);
    return;
  }
  SetInteractionWithoutColor(canPurchase);
  // For example, too few coins with rewards allowed shows the twin; with enough coins it is hidden
  // even if rewards are allowed.
  if (ButtonRewarded) ButtonRewarded->GetNode()->SetActive(!canPurchase && rewardedAllowed);
}

std::string UpgradeButton::EffectLabel(bool isMax, const std::string& current, const std::string& next,
                                       const std::string& prefix, const std::string& suffix) {
  if (isMax) return prefix + current + suffix;
  return UIManager::ColorizedEffectText(current, next, prefix, suffix);
}
