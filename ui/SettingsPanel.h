#pragma once
// The settings page: sound and vibration switches and a close button. The main
// menu uses its settings bar instead, so no flow opens this page; it keeps the
// same saved switches as the bar.
#include "ui/UIPanel.h"

class CustomButton;
class CustomToggle;
namespace engine {
class Image;
}

class SettingsPanel : public UIPanel {
 public:
  // set in the scene
  CustomButton* ButtonClose = nullptr;
  CustomToggle* ToggleSound = nullptr;
  CustomToggle* ToggleVibration = nullptr;

  using UIPanel::Initialize;
  void Initialize(::UIManager* uiManager) override;
  // The switches as saved, then the page.
  void ShowPanel() override;
  void HidePanel() override;

 private:
  void OnCloseClicked();
  void OnSoundToggled();
  void OnVibrationToggled();
  static void ShowOffMark(engine::Image* mark, const CustomToggle* toggle);

  // The "off" marks: the first image among each toggle's children.
  engine::Image* mToggleSoundBg = nullptr;
  engine::Image* mToggleVibrationBg = nullptr;
};
