/*
 * Drives the main menu: it starts runs, shows the level and coin balance, and opens the settings
 * bar. ShowPanel and HidePanel work as a pair that also carries the upgrade panel and the swipe
 * subscription, so a swipe starts a run only while the menu is up. A reset to the main menu comes
 * back through ShowPanel, which may give way to a booster offer first. Pointer events on the panel
 * are passed on to InputManager.
 */
#include "ui/MainMenuPanel.h"

#include <spdlog/spdlog.h>

#include <string>

#include "core/Constants.h"
#include "core/GameManager.h"
#include "core/GameOptions.h"
#include "core/Utilities.h"
#include "level/LevelManager.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichText.h"
#include "progression/BoosterBase.h"
#include "progression/BoosterManager.h"
#include "runner/InputManager.h"
#include "save/PlayerManager.h"
#include "services/SoundManager.h"
#include "ui/CustomButton.h"
#include "ui/SettingsBar.h"
#include "ui/UIManager.h"

void MainMenuPanel::Initialize(::UIManager* uiManager) {
  UIPanel::Initialize(uiManager);
  if (ButtonPlay)
    ButtonPlay->Initialize(
        uiManager, [this] { Play(); }, true);
  if (ButtonSkins)
    ButtonSkins->Initialize(
        uiManager, [this] { OnSkinsClicked(); }, false);
  if (ButtonSettings)
    ButtonSettings->Initialize(
        uiManager, [this] { OnSettingsClicked(); }, true, true);
  if (ButtonRemoveAds)
    ButtonRemoveAds->Initialize(
        uiManager, [] { spdlog::info("Remove Ads"); }, false);
  // The coin shop has no shop behind it.
  if (ButtonPurchaseCoin)
    ButtonPurchaseCoin->Initialize(
        uiManager, [] {}, true);
  if (SettingsBar) SettingsBar->Initialize(GetGameManager());
  SetStartControl();

  // Cleared before subscribing so that a repeated Initialize does not show the menu or pulse the
  // coins twice per event.
  mSubscriptions.Clear();
  GameManager* gm = GetGameManager();
  if (!gm) return;
  mSubscriptions += gm->OnResetToMainMenu.Subscribe([this] { ShowPanel(); });
  if (gm->PlayerManager)
    mSubscriptions += gm->PlayerManager->OnCoinCountChanged.Subscribe([this](int) { OnCoinCountChanged(); });
}

// Sets up the start control for a swipe or a tap; without game options it is a tap. Only the tap
// label pulses.
void MainMenuPanel::SetStartControl() {
  const GameManager* gm = GetGameManager();
  const bool swipe = gm && gm->GameOptions && gm->GameOptions->GameMechanic == GameMechanics::Swipe;
  engine::Image* buttonImage = ButtonPlay ? ButtonPlay->Image() : nullptr;
  // With the swipe, touches fall through the start control to the panel's area.
  if (buttonImage) buttonImage->RaycastTarget = !swipe;
  if (!TextPlayButton) return;
  TextPlayButton->RaycastTarget = !swipe;
  TextPlayButton->SetText(swipe ? Constants::SWIPE_TO_PLAY : Constants::TAP_TO_PLAY);
  if (swipe) return;
  engine::Node* label = TextPlayButton->GetNode();
  engine::TweenManager& tm = engine::TweenManager::Of(label);
  // Ends a pulse left from an earlier call, and the scale reset below makes the new one start from
  // full size instead of wherever the old one stopped.
  tm.Kill(label);
  label->SetLocalScale(1.0f);
  tm.LocalScale(label, PLAY_PULSE_SCALE, PLAY_PULSE_SECONDS).SetLoops(-1, engine::LoopType::Yoyo);
}

void MainMenuPanel::ShowPanel() {
  GameManager* gm = GetGameManager();
  const BoosterBase* doublePress =
      gm && gm->BoosterManager ? gm->BoosterManager->GetBooster(BoosterTypes::DoublePress) : nullptr;
  if (doublePress && doublePress->HasOfferToShow(false) && UIManager) {
    // The offer shows the main menu again when it closes.
    if (UIPanel* offer = UIManager->GetPanel(Panels::DoublePressOfferPanel)) offer->ShowPanel();
    // Returning here leaves the menu, the upgrade panel and the swipe subscription untouched, so
    // no swipe can start a run behind the offer.
    return;
  }
  if (gm && gm->InputManager) mSwipeSubscription = gm->InputManager->OnSwiped.Subscribe([this] { Play(); });
  if (UIManager)
    if (UIPanel* upgrades = UIManager->GetPanel(Panels::Incremental)) upgrades->ShowPanel();
  UpdateLabels();
  UIPanel::ShowPanel();
}

void MainMenuPanel::HidePanel() {
  // Dropped first, so a swipe during the run does not call Play again.
  mSwipeSubscription.Unsubscribe();
  const GameManager* gm = GetGameManager();
  // The upgrade panel stays open when the options ask for it during the run; without options it
  // closes with the menu.
  const bool keepUpgrades = gm && gm->GameOptions && gm->GameOptions->ShowIncrementalInGame;
  if (UIManager && !keepUpgrades)
    if (UIPanel* upgrades = UIManager->GetPanel(Panels::Incremental)) upgrades->HidePanel();
  UIPanel::HidePanel();
}

void MainMenuPanel::UpdateLabels() {
  const GameManager* gm = GetGameManager();
  if (LevelNumber && gm && gm->LevelManager)
    LevelNumber->SetText("LEVEL " + std::to_string(gm->LevelManager->CurrentLevelNumber));
  if (CoinCount && gm && gm->PlayerManager)
    CoinCount->SetText(Utilities::ToCoinString(gm->PlayerManager->GetTotalCoinCount()));
}

// Unlike UpdateLabels, this pulses the label, because it runs on a real change of the balance and
// not on every opening.
void MainMenuPanel::OnCoinCountChanged() {
  const GameManager* gm = GetGameManager();
  if (!CoinCount || !gm || !gm->PlayerManager) return;
  CoinCount->SetText(Utilities::ToCoinString(gm->PlayerManager->GetTotalCoinCount()));
  Utilities::ScaleUpDownAnimation(CoinCount->GetNode());
}

void MainMenuPanel::PlayClick() {
  const GameManager* gm = GetGameManager();
  if (gm && gm->SoundManager) gm->SoundManager->PlayClickSound(ClickSounds::Click);
}

// Shared by the play button and the swipe, so both make the same click sound and close the menu.
void MainMenuPanel::Play() {
  PlayClick();
  if (GameManager* gm = GetGameManager()) gm->StartGame();
  HidePanel();
}

void MainMenuPanel::OnSettingsClicked() {
  PlayClick();
  if (!SettingsBar) return;
  // The angle stays 0 when the bar closes, which turns the icon back to its rest position.
  float angle = 0.0f;
  if (SettingsBar->isOn) {
    SettingsBar->Hide();
  } else {
    SettingsBar->Show();
    angle = SETTINGS_OPEN_ANGLE;
  }
  engine::Image* icon = ButtonSettings ? ButtonSettings->ChildImage() : nullptr;
  if (!icon) return;
  engine::Node* node = icon->GetNode();
  engine::TweenManager& tm = engine::TweenManager::Of(node);
  // Stops a turn still in progress, so quick presses do not leave two tweens pulling the icon to
  // different angles.
  tm.Kill(node);
  tm.LocalRotate(node, {0.0f, 0.0f, angle}, SETTINGS_TURN_SECONDS).SetEase(engine::Ease::Linear);
}

void MainMenuPanel::OnSkinsClicked() {
  PlayClick();
  HidePanel();
}

void MainMenuPanel::CheckTutorial() {
  GameManager* gm = GetGameManager();
  if (!gm) return;
  // Below level 2 the tutorial panel opens and the run is not started here; from level 2 on it
  // starts at once.
  if (gm->LevelManager && gm->LevelManager->CurrentLevelNumber < 2) {
    if (UIManager)
      if (UIPanel* tutorial = UIManager->GetPanel(Panels::Tutorial)) tutorial->ShowPanel();
    return;
  }
  gm->StartGame();
}

// Together with OnPointerUp this hands InputManager both ends of a touch; its OnSwiped event is
// what ShowPanel ties to Play.
void MainMenuPanel::OnPointerDown(const engine::PointerEventData& eventData) {
  if (const GameManager* gm = GetGameManager(); gm && gm->InputManager) gm->InputManager->Touched(eventData);
}

void MainMenuPanel::OnPointerUp(const engine::PointerEventData& eventData) {
  if (const GameManager* gm = GetGameManager(); gm && gm->InputManager) gm->InputManager->TouchEnd(eventData);
}
