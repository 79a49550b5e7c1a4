/*
 * Ties one button to the booster of its type. Initialization looks the booster up, subscribes to
 * its start and then decides the visibility. Showing the button also picks its look from the
 * booster's purchase state and the player's coins. UpdateLabels can be called alone to refresh the
 * look without changing the visibility.
 */
#include "ui/BoosterButton.h"

#include "config/RemoteConfigManager.h"
#include "core/GameManager.h"
#include "core/NumberFormat.h"
#include "core/Utilities.h"
#include "level/LevelManager.h"
#include "platform/ui/RichText.h"
#include "progression/BoosterBase.h"
#include "progression/BoosterManager.h"
#include "save/PlayerManager.h"
#include "ui/UIManager.h"

namespace {
const GameManager* GameOf(const ::UIManager* ui) { return ui ? ui->GetGameManager() : nullptr; }
}  // namespace

void BoosterButton::Initialize(::UIManager* uiManager, ClickCallback onClick, bool active) {
  CustomButton::Initialize(uiManager, std::move(onClick), active);
  const GameManager* gm = GameOf(uiManager);
  mBoosterBase = gm && gm->BoosterManager ? gm->BoosterManager->GetBooster(Type) : nullptr;
  // The old subscription goes first, since a repeated call may find another booster or none.
  mActiveSubscription.Unsubscribe();
  // Whoever starts the booster (this button, the offer, a gate), the button goes.
  if (mBoosterBase) mActiveSubscription = mBoosterBase->OnActive.Subscribe([this](float) { HideButton(); });
  ResetButton();
}

void BoosterButton::ResetButton() {
  const GameManager* gm = GameOf(UIManager);
  const int level = gm && gm->LevelManager ? gm->LevelManager->CurrentLevelNumber : 0;
  const int from = gm && gm->RemoteConfigManager ? gm->RemoteConfigManager->GetDoublePressActivationLevel() : 0;
  // The comparison is strict: with a configured level of 3 the button first shows on level 4.
  if (mBoosterBase && mBoosterBase->IsActive && level > from)
    ShowButton();
  else
    HideButton();
}

void BoosterButton::ShowButton() {
  GetNode()->SetActive(true);
  UpdateLabels();
}

void BoosterButton::HideButton() { GetNode()->SetActive(false); }

bool BoosterButton::CanPurchase() const {
  const GameManager* gm = GameOf(UIManager);
  // Having exactly the price in coins is enough.
  return mBoosterBase && gm && gm->PlayerManager &&
         NumberFormat::Truncate(mBoosterBase->GetPrice()) <= gm->PlayerManager->GetTotalCoinCount();
}

void BoosterButton::UpdateLabels() {
  // All looks go off first, so that the one chosen below is the only one left on.
  for (engine::Node* state : States)
    if (state) state->SetActive(false);
  SetInteractionWithoutColor(true);
  if (!mBoosterBase) return;
  auto show = [this](int index) {
    if (index < static_cast<int>(States.size()) && States[static_cast<std::size_t>(index)])
      States[static_cast<std::size_t>(index)]->SetActive(true);
  };
  // -1 gives the rewarded look whatever the coins are; 1 falls back to it when the player cannot
  // pay; other values leave all looks off.
  switch (mBoosterBase->GetPurchaseState()) {
    case -1:
      show(REWARDED_STATE);
      break;
    case 1:
      if (CanPurchase()) {
        show(COIN_STATE);
        if (PriceText) PriceText->SetText(Utilities::ToCoinString(mBoosterBase->GetPrice()));
      } else {
        show(REWARDED_STATE);
      }
      break;
    default:
      break;
  }
}
