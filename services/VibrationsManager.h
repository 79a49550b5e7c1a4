#pragma once
// Haptic feedback: preset pulses, the plain vibration and two timed patterns,
// all silent while vibration is switched off. The switch is saved under
// "VibrationState" and every flip is reported to the publisher's analytics.
#include "core/CustomBehaviour.h"
#include "platform/core/Routine.h"
#include "platform/haptics/HapticKind.h"

class VibrationsManager : public CustomBehaviour {
 public:
  bool IsVibrationOn = true;

  void Initialize(GameManager* gameManager) override;
  // Reads the saved switch: on unless 0 was saved.
  void InitializeVibrationState();
  // Writes IsVibrationOn (1 or 0) and flushes the store.
  void SaveVibrationsChangeState();
  // Reports the change, then flips the switch and saves it.
  void ToggleVibration();

  // A preset pulse (light or medium impact, warning, failure); never falls back
  // to the plain vibration.
  void PlayVibration(engine::HapticKind kind);
  void Vibrate();
  // Three plain vibrations, 0.45 s of game time apart.
  void LongVibrate();
  // A failure pulse, then a warning pulse 0.45 real seconds later.
  void PlayPowerOff();

 private:
  void HapticEnabled();
  void HapticDisabled();
  // The level the analytics events belong to: the stored level number + 1.
  int EventLevel() const;
  engine::Routine LongVibrateRoutine();
  engine::Routine PowerOffRoutine();

  engine::RoutineHandle mPowerOffRoutine;
  engine::RoutineHandle mLongVibrateRoutine;
  float mVibrationDelay = 0.45f;
  int mVibrationRepeatRate = 3;
};
