#pragma once
// The hidden capture tool for recording footage of the game, there only when
// the remote switch "IsCreativePanelOn" is on. A small button outside the
// panel opens it; its controls place the gameplay camera freely with six
// sliders, recolour the sky and the ground (picker, presets or a typed colour),
// hide the in-game UI, switch advertisements and sound effects off, reset the
// saved game, jump to any level and add coins. The camera and the colours
// persist under "CreativeCameraOptions", "CreativeBGColor" and "CreativeFGColor".
// The UIManager never opens this panel itself.
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Event.h"
#include "platform/render/Material.h"
#include "runner/CameraOption.h"
#include "ui/UIPanel.h"

class ColorPicker;
class CustomButton;
class CustomToggle;
namespace engine {
class RichText;
class Slider;
class TextField;
class Node;
}  // namespace engine

class CreativePanel : public UIPanel {
 public:
  // Seconds between ending the run and starting the typed level.
  static constexpr float OPEN_LEVEL_DELAY = 4.0f;

  // --- set in the scene ---
  CustomButton* CreativePanelButton = nullptr;  // outside the panel's node
  CustomButton* ClosePanelButton = nullptr;
  CustomToggle* CameraToggle = nullptr;
  engine::Slider* CameraSliderX = nullptr;
  engine::Slider* CameraSliderY = nullptr;
  engine::Slider* CameraSliderZ = nullptr;
  engine::Slider* CameraSliderFov = nullptr;
  engine::Slider* CameraSliderPan = nullptr;
  engine::Slider* CameraSliderTilt = nullptr;
  ColorPicker* BackgroundColorPicker = nullptr;
  engine::TextField* BackgroundColorInputField = nullptr;
  CustomToggle* BackgroundToggle = nullptr;
  std::vector<CustomButton*> BackgroundPresetButtons;
  const engine::Material* DefaultMatSkyBox = nullptr;
  ColorPicker* ForegroundColorPicker = nullptr;
  engine::TextField* ForegroundColorInputField = nullptr;
  CustomToggle* ForegroundToggle = nullptr;
  std::vector<CustomButton*> ForegroundPresetButtons;
  // The ground materials, recoloured in place (shared by every ground renderer).
  engine::Material* Foreground = nullptr;
  engine::Material* StartForeground = nullptr;
  CustomToggle* InGameUIToggle = nullptr;
  std::vector<engine::Node*> PanelElements;
  CustomToggle* NoAdsToggle = nullptr;
  CustomButton* ResetGameButton = nullptr;
  CustomButton* OpenLevelButton = nullptr;
  engine::TextField* LevelNumberInputField = nullptr;
  CustomButton* AddMoneyButton = nullptr;
  engine::TextField* AddMoneyInputField = nullptr;
  CustomToggle* SfxToggle = nullptr;
  // Where a refused value says what is wrong with it.
  engine::RichText* MessageText = nullptr;

  using UIPanel::Initialize;
  void Initialize(::UIManager* uiManager) override;
  // Keeps the in-game UI hidden and the free camera's aim released while
  // those switches are on.
  void Update() override;
  // The ground materials go back to their own colours: the recolouring never
  // outlives the game's run (or the scene) in the shared materials.
  void OnDestroy() override;

  // A colour chosen with the picker or a preset.
  void PickBackgroundColor(const glm::vec4& color);
  void PickForegroundColor(const glm::vec4& color);

  // --- state, for the tests and the debug console ---
  const CameraOption& CreativeCameraOption() const { return mCreativeCameraOption; }
  const CameraOption& DefaultCameraOption() const { return mDefaultCameraOption; }
  const engine::Material* CreativeSkyBox() const { return mCreativeSkyBox ? &*mCreativeSkyBox : nullptr; }
  // The material the sky shows now (null before the tool touched it).
  const engine::Material* SceneSky() const { return mSceneSky; }
  const glm::vec4& SavedColor() const { return mSavedColor; }
  // The refusal shown last; empty after an accepted value.
  const std::string& Message() const { return mMessage; }

 private:
  void InitializeCustomOptions();
  void SetUpCamera();
  void SetUpBackground();
  void SetUpForeground();

  void OnCameraToggle();
  void OnCameraSlider(int slider, float value);
  void ApplyAndStoreCamera();
  void ReleaseAim(bool release);

  void OnBackgroundToggle();
  void OnBackgroundText(const std::string& text);
  void OnBackgroundEndEdit(const std::string& text);
  engine::Material& CreativeSky();
  void SetSceneSky(const engine::Material* sky);

  void OnForegroundToggle();
  void OnForegroundText(const std::string& text);
  void OnForegroundEndEdit(const std::string& text);
  void RecolourGround(const glm::vec4& color);
  void PaintGround(const glm::vec4& color);
  void PaintSky(const glm::vec4& color);
  void RestoreGround();

  void OnInGameUIToggle();
  void OnNoAdsToggle();
  void OnSfxToggle();
  void OnResetGame();
  void OnAddMoney();
  void OnOpenLevel();
  engine::Routine OpenLevelRoutine(int level);

  void Refuse(std::string message);
  void Accept();

  CameraOption mCreativeCameraOption;
  CameraOption mDefaultCameraOption;
  std::optional<engine::Material> mCreativeSkyBox;
  const engine::Material* mSceneSky = nullptr;
  std::optional<engine::Material> mDefaultForeground;
  std::optional<engine::Material> mDefaultStartForeground;
  glm::vec4 mSavedColor{1.0f};
  // The sky's two colours before typing began, to go back to when the typed
  // text is refused; the ground goes back to mSavedColor.
  std::optional<std::pair<glm::vec4, glm::vec4>> mSkyBeforeTyping;
  bool mGroundPreviewed = false;
  bool mFreeCamera = false;
  bool mToolOn = false;
  std::string mMessage;

  engine::SubscriptionList mSliderListeners;
  engine::SubscriptionList mBackgroundListeners;
  engine::SubscriptionList mForegroundListeners;
  engine::SubscriptionList mPresetListeners;
  engine::RoutineHandle mOpenLevelRoutine;
};
