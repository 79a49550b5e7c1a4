/*
 * Ties the sound and vibration switches and the close button to the services behind them.
 * ShowPanel copies the services' flags into the switches without notifying; a tap goes the other
 * way, changing the service first and then the "off" mark. Initialize has to run before both
 * paths, because it looks up the marks they draw.
 */
#include "ui/SettingsPanel.h"

#include "core/GameManager.h"
#include "core/Utilities.h"
#include "platform/ui/Image.h"
#include "services/SoundManager.h"
#include "services/VibrationsManager.h"
#include "ui/CustomButton.h"
#include "ui/CustomToggle.h"
#include "ui/OfferButtons.h"

void SettingsPanel::Initialize(::UIManager* uiManager) {
  UIPanel::Initialize(uiManager);
  if (ButtonClose)
    ButtonClose->Initialize(
        uiManager, [this] { OnCloseClicked(); }, true);
  if (ToggleSound)
    ToggleSound->Initialize(
        uiManager, [this] { OnSoundToggled(); }, true);
  if (ToggleVibration)
    ToggleVibration->Initialize(
        uiManager, [this] { OnVibrationToggled(); }, true);
  mToggleSoundBg = ToggleSound ? ToggleSound->ChildImage() : nullptr;
  mToggleVibrationBg = ToggleVibration ? ToggleVibration->ChildImage() : nullptr;
}

void SettingsPanel::ShowOffMark(engine::Image* mark, const CustomToggle* toggle) {
  // The mark is the inverse of the toggle: enabled while the toggle is off. Either pointer may be
  // null.
  if (mark && toggle) mark->SetEnabled(!toggle->IsOn());
}

void SettingsPanel::ShowPanel() {
  const GameManager* gm = GetGameManager();
  // A missing GameManager or service counts as off.
  if (ToggleSound) ToggleSound->SetIsOnWithoutNotify(gm && gm->SoundManager && gm->SoundManager->IsSoundOn);
  if (ToggleVibration)
    ToggleVibration->SetIsOnWithoutNotify(gm && gm->VibrationsManager && gm->VibrationsManager->IsVibrationOn);
  // The silent setter above does not run the tap handlers, so the marks are brought in line here.
  ShowOffMark(mToggleSoundBg, ToggleSound);
  ShowOffMark(mToggleVibrationBg, ToggleVibration);
  UIPanel::ShowPanel();
}

void SettingsPanel::HidePanel() { Utilities::Close(GetUIGroup()); }

void SettingsPanel::OnCloseClicked() {
  OfferButtons::PlayClick(GetGameManager());
  HidePanel();
}

// The click plays before the switch changes, with the sound state as it was.
void SettingsPanel::OnSoundToggled() {
  OfferButtons::PlayClick(GetGameManager());
  if (::SoundManager* sound = GetGameManager() ? GetGameManager()->SoundManager : nullptr) {
    // Flips the service's own flag instead of copying the toggle's value, so it relies on
    // ShowPanel having matched the two.
    sound->IsSoundOn = !sound->IsSoundOn;
    sound->SaveSoundChangeState();
  }
  ShowOffMark(mToggleSoundBg, ToggleSound);
}

void SettingsPanel::OnVibrationToggled() {
  OfferButtons::PlayClick(GetGameManager());
  if (::VibrationsManager* vib = GetGameManager() ? GetGameManager()->VibrationsManager : nullptr)
    vib->ToggleVibration();
  ShowOffMark(mToggleVibrationBg, ToggleVibration);
}
