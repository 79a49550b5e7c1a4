/*
 * Turns an upgrade record into a name, a price and an interaction state. UpdateLabels stores the
 * record pointer, and the price and interaction code read it from there on. GetCurrentCost
 * supplies both the text and the affordability test, so the two agree. UpdateInteraction also
 * restarts the slide, so a mere refresh of the state can move the button.
 */
#include "ui/MergeButton.h"

#include <cmath>
#include <string>

#include "core/GameManager.h"
#include "core/NumberFormat.h"
#include "platform/core/Scene.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "save/PlayerManager.h"
#include "ui/UIManager.h"

GameManager* MergeButton::Game() const { return UIManager ? UIManager->GetGameManager() : nullptr; }

void MergeButton::UpdateLabels(IncrementalMergeData* data) {
  mData = data;
  if (!mData) return;
  if (NameText) NameText->SetText(mData->Name);
  const int cost = GetCurrentCost();
  if (CostText) CostText->SetText(cost == NO_PRICE ? std::string("MAX") : std::to_string(cost));
  UpdateInteraction();
}

int MergeButton::GetCurrentCost() const {
  if (!mData) return NO_PRICE;
  if (mData->UseMultiplier) {
    // Level 1 costs InitialCost itself: 100 with multiplier 1.5 gives 100, then 150, then 225 at
    // level 3.
    const float price =
        static_cast<float>(mData->InitialCost) * std::pow(mData->Multiplier, static_cast<float>(mData->Level - 1));
    // The negated test also catches NaN, and it runs before the conversion because a float beyond
    // the int range cannot be truncated to int.
    if (!(price < static_cast<float>(NO_PRICE))) return NO_PRICE;
    return NumberFormat::Truncate(price);
  }
  const int index = mData->Level - 1;
  if (index < 0 || index >= static_cast<int>(mData->CostList.size())) return NO_PRICE;
  return mData->CostList[static_cast<std::size_t>(index)];
}

void MergeButton::UpdateInteraction() {
  Slide();
  const GameManager* gm = Game();
  const int cost = GetCurrentCost();
  // NO_PRICE needs its own test, since a balance of the largest int would satisfy the comparison.
  SetInteractionWithoutColor(cost != NO_PRICE && gm && gm->PlayerManager &&
                             gm->PlayerManager->GetTotalCoinCount() >= cost);
}

void MergeButton::Slide() {
  engine::Node* node = GetNode();
  engine::RectTransform* rect = RectTransform();
  if (!rect || !node->GetScene()) return;
  mSlidIn = node->GetScene()->Rng().Range(0, 2) == 1;
  engine::TweenManager& tm = engine::TweenManager::Of(node);
  // Ends the previous slide first, or two tweens would write the same position and scale.
  tm.Kill(node);
  tm.To([rect] { return rect->AnchoredPosition.y; }, [rect](float y) { rect->AnchoredPosition.y = y; },
        mSlidIn ? SHOWN_Y : HIDDEN_Y, MOVE_SECONDS, node)
      .SetEase(mSlidIn ? engine::Ease::OutBack : engine::Ease::InBack);
  tm.LocalScale(node, mSlidIn ? 1.0f : 0.0f, SCALE_SECONDS)
      .SetEase(mSlidIn ? engine::Ease::OutExpo : engine::Ease::InExpo);
}
