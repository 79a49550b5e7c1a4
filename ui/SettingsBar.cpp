/*
 * Folds a strip of sound, vibration and music toggles in and out by tweening its x scale.
 * Initialize must run first, as it connects the toggles and looks up their off marks. Show copies
 * the services' state into the toggles and starts a countdown; each toggle tap restarts it, and
 * when it runs out the bar hides itself.
 */
#include "ui/SettingsBar.h"

#include "core/GameManager.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Image.h"
#include "services/SoundManager.h"
#include "services/VibrationsManager.h"
#include "ui/CustomToggle.h"

void SettingsBar::Initialize(GameManager* gameManager) {
  CustomBehaviour::Initialize(gameManager);
  ::UIManager* ui = gameManager ? gameManager->UIManager : nullptr;
  if (ToggleSound)
    ToggleSound->Initialize(
        ui, [this] { OnSoundToggled(); }, true);
  if (ToggleVibration)
    ToggleVibration->Initialize(
        ui, [this] { OnVibrationToggled(); }, true);
  if (ToggleMusic)
    ToggleMusic->Initialize(
        ui, [this] { OnMusicToggled(); }, true);
  mToggleSound = ToggleSound ? ToggleSound->ChildImage() : nullptr;
  mToggleVibration = ToggleVibration ? ToggleVibration->ChildImage() : nullptr;
  mToggleMusic = ToggleMusic ? ToggleMusic->ChildImage() : nullptr;
}

void SettingsBar::ShowOffMark(engine::Image* mark, const CustomToggle* toggle) {
  if (mark && toggle) mark->SetEnabled(!toggle->IsOn());
}

void SettingsBar::Show() {
  const GameManager* gm = GetGameManager();
  // Set without notifying, because the callback would flip the stored sound state just read.
  // Without a sound service the toggle reads off.
  if (ToggleSound) ToggleSound->SetIsOnWithoutNotify(gm && gm->SoundManager && gm->SoundManager->IsSoundOn);
  if (ToggleVibration)
    ToggleVibration->SetIsOnWithoutNotify(gm && gm->VibrationsManager && gm->VibrationsManager->IsVibrationOn);
  // There is no music state to keep: it reads on at every unfold.
  if (ToggleMusic) ToggleMusic->SetIsOnWithoutNotify(true);
  ShowOffMark(mToggleSound, ToggleSound);
  ShowOffMark(mToggleVibration, ToggleVibration);
  ShowOffMark(mToggleMusic, ToggleMusic);
  isOn = true;
  engine::TweenManager& tm = engine::TweenManager::Of(GetNode());
  // Ends a fold still under way, which would otherwise pull the same scale towards 0.
  tm.Kill(GetNode());
  tm.LocalScaleX(GetNode(), 1.0f, FOLD_SECONDS);
  RestartAutoHide();
}

void SettingsBar::Hide() {
  // Stops the countdown too, so it cannot fire into a bar that was closed and opened again.
  StopRoutine(mHideRoutine);
  isOn = false;
  engine::TweenManager& tm = engine::TweenManager::Of(GetNode());
  tm.Kill(GetNode());
  tm.LocalScaleX(GetNode(), 0.0f, FOLD_SECONDS);
}

void SettingsBar::RestartAutoHide() {
  // Dropping the old countdown first keeps at most one running, and the last tap gets the full
  // delay.
  StopRoutine(mHideRoutine);
  mHideRoutine = StartRoutine(AutoHide());
}

engine::Routine SettingsBar::AutoHide() {
  co_await engine::WaitForSeconds(AUTO_HIDE_SECONDS);
  // Hide stops the routine in this handle, which is the one now running, so the handle is cleared
  // first.
  mHideRoutine.Reset();
  Hide();
}

// Played before the state changes, so it follows the sound switch as it was.
void SettingsBar::PlayClick() {
  const GameManager* gm = GetGameManager();
  if (gm && gm->SoundManager) gm->SoundManager->PlayClickSound(ClickSounds::Click);
}

void SettingsBar::OnSoundToggled() {
  PlayClick();
  if (::SoundManager* sound = GetGameManager() ? GetGameManager()->SoundManager : nullptr) {
    // Flips the service's own flag and does not read the toggle; the two agree because Show
    // matched them beforehand.
    sound->IsSoundOn = !sound->IsSoundOn;
    sound->SaveSoundChangeState();
  }
  ShowOffMark(mToggleSound, ToggleSound);
  RestartAutoHide();
}

void SettingsBar::OnVibrationToggled() {
  PlayClick();
  if (::VibrationsManager* vib = GetGameManager() ? GetGameManager()->VibrationsManager : nullptr)
    vib->ToggleVibration();
  ShowOffMark(mToggleVibration, ToggleVibration);
  RestartAutoHide();
}

void SettingsBar::OnMusicToggled() {
  PlayClick();
  ShowOffMark(mToggleMusic, ToggleMusic);
  RestartAutoHide();
}
