/*
 * Connects the upgrade buttons to the upgrade manager, the coin balance and rewarded
 * advertisements. Initialize gives each button its tap handlers and first labels, then subscribes
 * to the events that make prices or affordability change. A tap only asks the manager for the
 * purchase; the labels follow when the manager's purchase event or a coin event comes back through
 * UpdateButtons. The game options decide whether the upgrades and the merge button take part at
 * all.
 */
#include "ui/IncrementalPanel.h"

#include "config/RemoteConfigManager.h"
#include "core/GameManager.h"
#include "core/GameOptions.h"
#include "platform/core/Node.h"
#include "progression/IncrementalManager.h"
#include "save/PlayerManager.h"
#include "services/AdsManager.h"
#include "services/CustomEventManager.h"
#include "services/CustomEventRwAdTypeParams.h"
#include "ui/IncrementalButton.h"
#include "ui/MergeButton.h"

namespace {
// The list position of the starting-money button.
constexpr std::size_t STARTING_MONEY_INDEX = 2;

// Gives null for a value outside the enum; BuyWithRewarded then leaves out the tap event but still
// requests the advertisement.
const char* RewardedPlacement(IncrementalTypes type) {
  using Params = Kivra::Events::CustomEventRwAdTypeParams;
  switch (type) {
    case IncrementalTypes::Income:
      return Params::INC_INCOME;
    case IncrementalTypes::PressCount:
      return Params::INC_PRESS_COUNT;
    case IncrementalTypes::StartingMoney:
      return Params::INC_STARTING_MONEY;
  }
  return nullptr;
}
}  // namespace

bool IncrementalPanel::UseIncremental() const {
  const GameManager* gm = GetGameManager();
  return gm && gm->GameOptions && gm->GameOptions->UseIncremental;
}

bool IncrementalPanel::UseMerge() const {
  const GameManager* gm = GetGameManager();
  return gm && gm->GameOptions && gm->GameOptions->UseMerge;
}

void IncrementalPanel::Initialize(::UIManager* uiManager) {
  UIPanel::Initialize(uiManager);
  mSubscriptions.Clear();
  GameManager* gm = GetGameManager();
  // The old subscriptions are already gone at this point, so a panel whose option is off is left
  // with no handlers.
  if (!gm || !UseIncremental()) return;
  IncrementalManager* upgrades = gm->IncrementalManager;

  for (IncrementalButton* button : IncrementalButtonsList) {
    if (!button) continue;
    // The handlers capture the type, not the button, and BuyWithCoins looks the button up again
    // through GetButton at the tap.
    const IncrementalTypes type = button->Type;
    button->Initialize(
        uiManager, [this, type] { BuyWithCoins(type); }, true);
    if (button->ButtonRewarded)
      button->ButtonRewarded->Initialize(
          uiManager, [this, type] { BuyWithRewarded(type); }, true);
    // With no upgrade manager the button gets a null record and keeps its text.
    button->UpdateLabels(upgrades ? upgrades->GetIncrementalData(type) : nullptr);
  }
  // Works by list position and not by Type, so the scene order of the buttons matters. The size
  // test covers a list shorter than three.
  if (gm->RemoteConfigManager && !gm->RemoteConfigManager->IsStartingMoneyIncrementalOn() &&
      IncrementalButtonsList.size() > STARTING_MONEY_INDEX && IncrementalButtonsList[STARTING_MONEY_INDEX])
    IncrementalButtonsList[STARTING_MONEY_INDEX]->GetNode()->SetActive(false);

  const bool merge = UseMerge();
  if (ButtonMerge) {
    ButtonMerge->Initialize(
        uiManager, [this] { BuyMerge(); }, merge);
    if (merge) {
      ButtonMerge->UpdateLabels(upgrades ? upgrades->GetIncrementalMergeData() : nullptr);
      // Subscribed only when merging is on; UpdateButtons makes the same test before it touches
      // the merge button.
      if (upgrades) mSubscriptions += upgrades->OnMergePurchased.Subscribe([this](int) { UpdateMergeButton(); });
    }
  }

  if (upgrades)
    mSubscriptions += upgrades->OnIncrementalPurchased.Subscribe([this](IncrementalTypes, int) { UpdateButtons(); });
  if (gm->PlayerManager)
    mSubscriptions += gm->PlayerManager->OnCoinCountChanged.Subscribe([this](int) { UpdateButtons(); });
  mSubscriptions += gm->OnResetToMainMenu.Subscribe([this] { UpdateButtons(); });
  mSubscriptions += gm->OnLevelCompleted.Subscribe([this] { HidePanel(); });
  if (gm->AdsManager)
    mSubscriptions += gm->AdsManager->OnRewardedSuccess.Subscribe([this] { UpdateIncrementalButtons(); });
}

void IncrementalPanel::ShowPanel() {
  // Callers may show the panel without checking the option: with upgrades off the request is
  // ignored here.
  if (UseIncremental()) UIPanel::ShowPanel();
}

IncrementalButton* IncrementalPanel::GetButton(IncrementalTypes type) const {
  // The first match wins, so a second button of the same type would get labels but not be the one
  // priced for a purchase.
  for (IncrementalButton* button : IncrementalButtonsList)
    if (button && button->Type == type) return button;
  return nullptr;
}

void IncrementalPanel::UpdateButtons() {
  UpdateIncrementalButtons();
  if (UseMerge()) UpdateMergeButton();
}

void IncrementalPanel::UpdateIncrementalButtons() {
  const GameManager* gm = GetGameManager();
  IncrementalManager* upgrades = gm ? gm->IncrementalManager : nullptr;
  if (!upgrades) return;
  for (IncrementalButton* button : IncrementalButtonsList)
    if (button) button->UpdateLabels(upgrades->GetIncrementalData(button->Type));
}

void IncrementalPanel::UpdateMergeButton() {
  const GameManager* gm = GetGameManager();
  if (ButtonMerge && gm && gm->IncrementalManager)
    ButtonMerge->UpdateLabels(gm->IncrementalManager->GetIncrementalMergeData());
}

void IncrementalPanel::BuyWithCoins(IncrementalTypes type) {
  GameManager* gm = GetGameManager();
  IncrementalButton* button = GetButton(type);
  if (!gm || !gm->IncrementalManager || !button) return;
  // The button is only tappable when affordable; a stale press must not buy on credit.
  if (button->IsMaxLevel() || !button->CanPurchase()) return;
  // The price is read from the button at the moment of purchase, so what is paid matches the
  // record's present level and not an older label.
  gm->IncrementalManager->IncrementalPurchased(type, button->GetCurrentCost());
}

void IncrementalPanel::BuyWithRewarded(IncrementalTypes type) {
  GameManager* gm = GetGameManager();
  if (!gm || !gm->AdsManager) return;
  if (const char* placement = RewardedPlacement(type); placement && gm->CustomEventManager)
    gm->CustomEventManager->SendRwAdTapped(placement);
  // The upgrade is bought at cost 0, and only inside the callback, so requesting the advertisement
  // alone raises nothing. The callback captures the game manager and the type instead of the
  // panel, and so does not depend on the panel still existing.
  gm->AdsManager->ShowRewarded(
      [gm, type] {
        if (gm->IncrementalManager) gm->IncrementalManager->IncrementalPurchased(type, 0);
      },
      nullptr);
}

void IncrementalPanel::BuyMerge() {
  GameManager* gm = GetGameManager();
  if (!gm || !gm->IncrementalManager || !ButtonMerge) return;
  const int cost = ButtonMerge->GetCurrentCost();
  // NO_PRICE is a marker and not an amount; passed on, it would be taken as the cost of a merge.
  if (cost == MergeButton::NO_PRICE) return;
  gm->IncrementalManager->MergePurchased(cost);
}
