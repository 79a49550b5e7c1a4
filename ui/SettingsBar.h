#pragma once
// The bar of sound, vibration and music toggles that the main menu's settings
// button unfolds. It folds itself 5 seconds after it was unfolded or last used.
#include "core/CustomBehaviour.h"
#include "platform/core/Routine.h"

class CustomToggle;
namespace engine {
class Image;
}

class SettingsBar : public CustomBehaviour {
 public:
  static constexpr float AUTO_HIDE_SECONDS = 5.0f;
  static constexpr float FOLD_SECONDS = 0.25f;

  CustomToggle* ToggleSound = nullptr;      // set in the scene
  CustomToggle* ToggleVibration = nullptr;  // set in the scene
  CustomToggle* ToggleMusic = nullptr;      // set in the scene
  bool isOn = false;                        // unfolded

  void Initialize(GameManager* gameManager) override;
  void Show();
  void Hide();

  bool IsAutoHideRunning() const { return IsRoutineRunning(mHideRoutine); }

 private:
  void OnSoundToggled();
  void OnVibrationToggled();
  void OnMusicToggled();
  void PlayClick();
  void RestartAutoHide();
  engine::Routine AutoHide();
  static void ShowOffMark(engine::Image* mark, const CustomToggle* toggle);

  // The "off" marks: the first image among each toggle's children.
  engine::Image* mToggleSound = nullptr;
  engine::Image* mToggleVibration = nullptr;
  engine::Image* mToggleMusic = nullptr;
  engine::RoutineHandle mHideRoutine;
};
