/*
 * Wires the booster buttons to the booster manager and the panel to the game's events. A click
 * hands the button's type to the manager. Level and mini game events hide or show the panel, and a
 * coin change refreshes the buttons' looks.
 */
#include "ui/BoosterPanel.h"

#include "core/GameManager.h"
#include "progression/BoosterManager.h"
#include "save/PlayerManager.h"
#include "ui/BoosterButton.h"

void BoosterPanel::Initialize(::UIManager* uiManager) {
  UIPanel::Initialize(uiManager);
  for (BoosterButton* button : BoosterButtonList) {
    if (!button) continue;
    // The click handler keeps its own copy of the type and does not read the button again.
    const BoosterTypes type = button->Type;
    button->Initialize(
        uiManager, [this, type] { Purchase(type); }, true);
  }
  // Cleared before the null check, so a repeated call does not leave doubled handlers.
  mSubscriptions.Clear();
  GameManager* gm = GetGameManager();
  if (!gm) return;
  mSubscriptions += gm->OnLevelFailed.Subscribe([this] { HidePanel(); });
  mSubscriptions += gm->OnGameFinished.Subscribe([this] { HidePanel(); });
  mSubscriptions += gm->OnLevelCompleted.Subscribe([this] { HidePanel(); });
  mSubscriptions += gm->OnResetToMainMenu.Subscribe([this] { OnResetToMainMenu(); });
  mSubscriptions += gm->OnMiniGameStarted.Subscribe([this] { HidePanel(); });
  // The buttons are not reset here, unlike on the way back to the main menu.
  mSubscriptions += gm->OnMiniGameFinished.Subscribe([this] { ShowPanel(); });
  if (gm->PlayerManager)
    mSubscriptions += gm->PlayerManager->OnCoinCountChanged.Subscribe([this](int) { OnCoinCountChanged(); });
}

// The purchase rule is the booster manager's; the button hides itself once the booster starts.
void BoosterPanel::Purchase(BoosterTypes type) {
  GameManager* gm = GetGameManager();
  if (gm && gm->BoosterManager) gm->BoosterManager->PurchaseBooster(type);
}

void BoosterPanel::OnResetToMainMenu() {
  ShowPanel();
  for (BoosterButton* button : BoosterButtonList)
    if (button) button->ResetButton();
}

void BoosterPanel::OnCoinCountChanged() {
  for (BoosterButton* button : BoosterButtonList)
    if (button) button->UpdateLabels();
}
