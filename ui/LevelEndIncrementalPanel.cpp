/*
 * Runs the upgrade offer between a completed level and the level finished panel. A press becomes a
 * purchase in IncrementalManager, paid with coins or by watching a rewarded advertisement. The
 * panel never raises a level itself: the manager's purchase event comes back through a
 * subscription and refreshes the buttons. Initialize has to run first, since it registers the
 * offer, wires the buttons and subscribes to the events.
 */
#include "ui/LevelEndIncrementalPanel.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/Utilities.h"
#include "platform/ui/RichText.h"
#include "progression/IncrementalManager.h"
#include "save/PlayerManager.h"
#include "services/AdsManager.h"
#include "services/CustomEventManager.h"
#include "services/CustomEventRwAdTypeParams.h"
#include "ui/LevelEndIncrementalButton.h"
#include "ui/UIManager.h"

void LevelEndIncrementalPanel::Initialize(::UIManager* uiManager) {
  UIPanel::Initialize(uiManager);
  // Dropping the old subscriptions first keeps a repeated Initialize from running every handler
  // twice.
  mSubscriptions.Clear();
  if (ButtonContinue)
    ButtonContinue->Initialize(
        uiManager, [this] { Continue(); }, true);
  GameManager* gm = GetGameManager();
  IncrementalManager* upgrades = gm ? gm->IncrementalManager : nullptr;
  // The upgrade manager asks the panel registered for the offer, this one.
  if (upgrades) upgrades->LevelEndIncrementalOffer = this;
  for (LevelEndIncrementalButton* button : IncrementalButtonsList) {
    if (!button) continue;
    // The handlers capture the type by value and look the button up again when pressed, so they do
    // not depend on the loop variable.
    const LevelEndIncrementalTypes type = button->Type;
    button->Initialize(
        uiManager, [this, type] { BuyWithCoins(type); }, true);
    if (button->ButtonRewarded)
      button->ButtonRewarded->Initialize(
          uiManager, [this, type] { BuyWithRewarded(type); }, true);
    button->UpdateLabels(upgrades ? upgrades->GetLevelEndIncrementalData(type) : nullptr);
  }
  if (!gm) return;
  if (upgrades)
    mSubscriptions +=
        upgrades->OnLevelEndIncrementalPurchased.Subscribe([this](LevelEndIncrementalTypes, int) { UpdateButtons(); });
  if (gm->PlayerManager)
    mSubscriptions += gm->PlayerManager->OnCoinCountChanged.Subscribe([this](int) { OnCoinCountChanged(); });
  // Back on the main menu it must not stay over it, whoever sent the game back.
  mSubscriptions += gm->OnResetToMainMenu.Subscribe([this] {
    // The refresh runs even when the panel is hidden, so the labels are current the next time it
    // opens.
    UpdateButtons();
    if (IsShown()) HidePanel();
  });
  if (gm->AdsManager) mSubscriptions += gm->AdsManager->OnRewardedSuccess.Subscribe([this] { UpdateButtons(); });
}

void LevelEndIncrementalPanel::ShowPanel() {
  UIPanel::ShowPanel();
  const GameManager* gm = GetGameManager();
  if (CoinCount && gm && gm->PlayerManager)
    CoinCount->SetText(Utilities::ToCoinString(gm->PlayerManager->GetTotalCoinCount()));
}

// A null entry makes the answer false, while an empty list answers true.
bool LevelEndIncrementalPanel::CanButtonsShow() const {
  return std::ranges::all_of(IncrementalButtonsList,
                             [](const LevelEndIncrementalButton* b) { return b && b->CanShow(); });
}

// The first button of the type wins if the list holds duplicates; null means that no button has
// it.
LevelEndIncrementalButton* LevelEndIncrementalPanel::GetButton(LevelEndIncrementalTypes type) const {
  for (LevelEndIncrementalButton* button : IncrementalButtonsList)
    if (button && button->Type == type) return button;
  return nullptr;
}

// Fetches each record again instead of reusing the button's pointer, so the price, effect and
// tappable state all follow the manager's current data.
void LevelEndIncrementalPanel::UpdateButtons() {
  const GameManager* gm = GetGameManager();
  IncrementalManager* upgrades = gm ? gm->IncrementalManager : nullptr;
  if (!upgrades) return;
  for (LevelEndIncrementalButton* button : IncrementalButtonsList)
    if (button) button->UpdateLabels(upgrades->GetLevelEndIncrementalData(button->Type));
}

// The buttons refresh even when there is no coin label, because affordability depends on the
// balance too.
void LevelEndIncrementalPanel::OnCoinCountChanged() {
  UpdateButtons();
  const GameManager* gm = GetGameManager();
  if (!CoinCount || !gm || !gm->PlayerManager) return;
  CoinCount->SetText(Utilities::ToCoinString(gm->PlayerManager->GetTotalCoinCount()));
  Utilities::ScaleUpDownAnimation(CoinCount->GetNode());
}

void LevelEndIncrementalPanel::BuyWithCoins(LevelEndIncrementalTypes type) {
  GameManager* gm = GetGameManager();
  LevelEndIncrementalButton* button = GetButton(type);
  if (!gm || !gm->IncrementalManager || !button) return;
  // The button is only tappable when affordable; a stale press must not buy on credit.
  if (button->IsMaxLevel() || !button->CanPurchase()) return;
  // The price is read before the purchase, while the record still holds the old level.
  gm->IncrementalManager->LevelEndIncrementalPurchased(type, button->GetCurrentCost());
}

void LevelEndIncrementalPanel::BuyWithRewarded(LevelEndIncrementalTypes type) {
  GameManager* gm = GetGameManager();
  if (!gm || !gm->AdsManager) return;
  using Params = Kivra::Events::CustomEventRwAdTypeParams;
  // A type without a placement name skips the tapped event, but the advertisement is still
  // requested.
  const char* placement = type == LevelEndIncrementalTypes::FirePower  ? Params::LEVEL_END_INC_FIRE_POWER
                          : type == LevelEndIncrementalTypes::FireRate ? Params::LEVEL_END_INC_FIRE_RATE
                                                                       : nullptr;
  if (placement && gm->CustomEventManager) gm->CustomEventManager->SendRwAdTapped(placement);
  // The reward callback captures the game manager and the type rather than the panel, so it needs
  // nothing from this object when the advertisement ends. It checks IncrementalManager again
  // because the callback runs later.
  gm->AdsManager->ShowRewarded(
      [gm, type] {
        // The advertisement is the payment, so the price passed on is 0.
        if (gm->IncrementalManager) gm->IncrementalManager->LevelEndIncrementalPurchased(type, 0);
      },
      nullptr);
}

// Closes this panel before the next one opens, so the two do not overlap.
void LevelEndIncrementalPanel::Continue() {
  HidePanel();
  if (UIManager) UIManager->ShowLevelFinished();
}
