#pragma once
// A three-card tutorial with its own Play button: the cards fly in one after
// another while the backdrop darkens; Play sends them back the way they came
// and starts the run. Only the main menu's CheckTutorial opens it, which no
// flow calls.
#include <vector>

#include "platform/tween/Sequence.h"
#include "ui/UIPanel.h"

class CustomButton;
namespace engine {
class RectTransform;
}

class TutorialPanel : public UIPanel {
 public:
  static constexpr float MOVE_SECONDS = 0.4f;
  static constexpr float FADE_AT = 0.1f;
  static constexpr float FADE_SECONDS = 0.3f;
  static constexpr float FADE_ALPHA = 0.6f;
  static constexpr float PLAY_AT = 0.45f;
  static constexpr float START_DELAY = 0.8f;

  // set in the scene
  CustomButton* ButtonPlay = nullptr;
  std::vector<engine::RectTransform*> Steps;  // the three instruction cards

  using UIPanel::Initialize;
  // Builds the card sequence once, paused; it plays forwards and backwards.
  void Initialize(::UIManager* uiManager) override;
  void ShowPanel() override;
  void HidePanel() override;

 private:
  void OnPlayClicked();

  engine::Sequence mFadeSequence;
  std::vector<float> mStepsInitialPosList{-1700.0f, -2355.0f, -3000.0f};
  std::vector<float> mStepsTargetPosList{750.0f, 100.0f, -550.0f};
  std::vector<float> mStepsStartTimes{0.0f, 0.15f, 0.3f};
  float mButtonPlayInitialPos = -3500.0f;
  float mButtonPlayTargetPos = -1040.0f;
  engine::Tween mStartCall;
};
