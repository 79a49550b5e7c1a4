/*
 * Drives the device's haptics behind one saved on/off switch. Single pulses go straight to
 * engine::Haptics, while the two patterns run as routines that wait between pulses and test the
 * switch again at each one. Flipping the switch sends an analytics event, stops running patterns
 * when turned off, and saves.
 */
#include "services/VibrationsManager.h"

#include <limits>

#include "core/Constants.h"
#include "core/GameManager.h"
#include "platform/analytics/AnalyticsSink.h"
#include "platform/haptics/Haptics.h"
#include "platform/storage/KeyValueStore.h"
#include "save/PlayerManager.h"

void VibrationsManager::Initialize(GameManager* gameManager) {
  CustomBehaviour::Initialize(gameManager);
  InitializeVibrationState();
}

void VibrationsManager::InitializeVibrationState() {
  IsVibrationOn = engine::KeyValueStore::Instance().GetInt(Constants::VIBRATION_STATE, 1) == 1;
}

void VibrationsManager::SaveVibrationsChangeState() {
  auto& store = engine::KeyValueStore::Instance();
  store.SetInt(Constants::VIBRATION_STATE, IsVibrationOn ? 1 : 0);
  store.Save();
}

void VibrationsManager::ToggleVibration() {
  // The event is chosen from the state before the flip: vibration on here means it is being
  // disabled.
  if (IsVibrationOn)
    HapticDisabled();
  else
    HapticEnabled();
  IsVibrationOn = !IsVibrationOn;
  if (!IsVibrationOn) {
    // A pattern half-way through must not buzz on after the player said no.
    StopRoutine(mLongVibrateRoutine);
    StopRoutine(mPowerOffRoutine);
  }
  SaveVibrationsChangeState();
}

// A stored level number of 4 gives 5. The largest int is returned unchanged, because adding 1
// would overflow.
int VibrationsManager::EventLevel() const {
  // Without a PlayerManager (a bare test scene) the event belongs to level 1.
  GameManager* gm = GetGameManager();
  if (!gm || !gm->PlayerManager) return 1;
  const int level = gm->PlayerManager->GetLevelNumber();
  return level < std::numeric_limits<int>::max() ? level + 1 : level;
}

void VibrationsManager::HapticEnabled() {
  engine::AnalyticsSink::Instance().Send(engine::PUBLISHER_ANALYTICS_SERVICE, "haptick_enabled", {}, EventLevel());
}

void VibrationsManager::HapticDisabled() {
  engine::AnalyticsSink::Instance().Send(engine::PUBLISHER_ANALYTICS_SERVICE, "haptick_disabled", {}, EventLevel());
}

void VibrationsManager::PlayVibration(engine::HapticKind kind) {
  if (!IsVibrationOn) return;
  engine::Haptics::Instance().Play(kind);
}

void VibrationsManager::Vibrate() {
  if (!IsVibrationOn) return;
  engine::Haptics::Instance().Vibrate();
}

void VibrationsManager::LongVibrate() {
  if (!IsVibrationOn) return;
  // A repeated call restarts the pattern, so two never run interleaved.
  StopRoutine(mLongVibrateRoutine);
  mLongVibrateRoutine = StartRoutine(LongVibrateRoutine());
}

void VibrationsManager::PlayPowerOff() {
  if (!IsVibrationOn) return;
  StopRoutine(mPowerOffRoutine);
  mPowerOffRoutine = StartRoutine(PowerOffRoutine());
}

engine::Routine VibrationsManager::LongVibrateRoutine() {
  // With the default values, pulses fall at about 0, 0.45 and 0.9 s, and the routine ends after
  // one more wait.
  for (int played = 0; played < mVibrationRepeatRate; ++played) {
    Vibrate();
    co_await engine::WaitForSeconds(mVibrationDelay);
  }
}

engine::Routine VibrationsManager::PowerOffRoutine() {
  PlayVibration(engine::HapticKind::Failure);
  // Waits in real time, so a changed game speed does not stretch the gap.
  co_await engine::WaitForSecondsRealtime(mVibrationDelay);
  PlayVibration(engine::HapticKind::Warning);
}
