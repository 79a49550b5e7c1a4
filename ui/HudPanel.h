#pragma once
// The run's overlay: level number, coin balance, the hand guide that goes at
// the first touch, the level progression bar, the milestone mini game's gauge
// and the short milestone and high-score messages. Its area forwards touches to
// the input manager.
#include <vector>

#include "core/enums/GuideTypes.h"
#include "core/enums/MilestoneStatus.h"
#include "minigame/IMiniGameHud.h"
#include "platform/core/Event.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/IPointerUpHandler.h"
#include "ui/UIPanel.h"

class LevelProgressionBar;
class MiniGameDisplay;
namespace engine {
class Image;
class RichText;
}  // namespace engine

class HudPanel : public UIPanel,
                 public IMiniGameHud,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler {
 public:
  static constexpr int METERS_PER_STEP = 12;
  // The three milestone results as the player reads them.
  static constexpr const char* BELOW_AVERAGE_TEXT = "BELOW AVERAGE";
  static constexpr const char* OVER_AVERAGE_TEXT = "OVER AVERAGE!";
  static constexpr const char* BEST_PERFORMANCE_TEXT = "BEST PERFORMANCE!";
  static const char* MilestoneMessageText(MilestoneStatus status);

  // set in the scene
  GuideTypes GuideType = GuideTypes::None;
  std::vector<engine::Node*> SwipeGuides;  // one per GuideTypes value
  engine::RichText* LevelNumber = nullptr;
  engine::RichText* CoinCount = nullptr;
  ::LevelProgressionBar* LevelProgressionBar = nullptr;
  engine::Image* MiniGameBarImage = nullptr;
  engine::RichText* MiniGameBarText = nullptr;
  engine::RichText* MiniGameStackedCoinText = nullptr;
  // The average and best marks, the current fill and the visit's status on the gauge.
  ::MiniGameDisplay* MiniGameDisplay = nullptr;
  engine::Node* MilestoneMessageBg = nullptr;
  engine::Node* BelowAverage = nullptr;
  engine::Node* OverAverage = nullptr;
  engine::Node* BestPerformance = nullptr;
  engine::Node* HighScoreMessageBg = nullptr;
  engine::RichText* HighScoreMeterText = nullptr;

  using UIPanel::Initialize;
  void Initialize(::UIManager* uiManager) override;
  void ShowPanel() override;
  void HidePanel() override { UIPanel::HidePanel(); }

  void ActivateGuide();
  void CloseGuide();
  // --- IMiniGameHud ---
  ::MiniGameDisplay* GetMiniGameDisplay() override { return MiniGameDisplay; }
  void UpdateMiniGameDisplay(float ratio, std::string_view ratioText, int stackedCoin) override;
  // Also before the panel is initialised (the first level is activated first):
  // the marks are kept and placed once the display can place them.
  void SetDisplayPoints(float averageValue, float bestValue) override;
  void ShowMilestoneMessage(MilestoneStatus status) override;
  void ShowNewHighScoreMessage(int meterAmount);

  float AveragePoint() const { return mAveragePoint; }
  float BestPoint() const { return mBestPoint; }

  void OnPointerDown(const engine::PointerEventData& eventData) override;
  void OnPointerUp(const engine::PointerEventData& eventData) override;
  void OnDestroy() override { mSubscriptions.Clear(); }

 private:
  void UpdateCoinLabel();

  bool mMiniGameTextAnim = false;
  float mAveragePoint = 0.0f;
  float mBestPoint = 0.0f;
  engine::SubscriptionList mSubscriptions;
};
