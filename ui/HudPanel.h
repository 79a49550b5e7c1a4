#pragma once
// The run's overlay: level number, coin balance, the hand guide that goes at
// the first touch, the level progression bar, the milestone mini game's gauge
// and the short milestone and high-score messages. Its area forwards touches to
// the input manager.
#include <vector>

#include "core/enums/GuideTypes.h"
#include "core/enums/MilestoneStatus.h"
#include "platform/core/Event.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/IPointerUpHandler.h"
#include "ui/UIPanel.h"

class LevelProgressionBar;
namespace engine {
class Image;
class RichText;
}  // namespace engine

class HudPanel : public UIPanel, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  static constexpr int METERS_PER_STEP = 12;

  // set in the scene
  GuideTypes GuideType = GuideTypes::None;
  std::vector<engine::Node*> SwipeGuides;  // one per GuideTypes value
  engine::RichText* LevelNumber = nullptr;
  engine::RichText* CoinCount = nullptr;
  ::LevelProgressionBar* LevelProgressionBar = nullptr;
  engine::Image* MiniGameBarImage = nullptr;
  engine::RichText* MiniGameBarText = nullptr;
  engine::RichText* MiniGameStackedCoinText = nullptr;
  // The average and best marks on the gauge (0..1 of its height).
  engine::Node* AverageMark = nullptr;
  engine::Node* BestMark = nullptr;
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
  void UpdateMiniGameDisplay(float ratio, std::string_view ratioText, int stackedCoin);
  void SetDisplayPoints(float averageValue, float bestValue);
  void ShowMilestoneMessage(MilestoneStatus status);
  void ShowNewHighScoreMessage(int meterAmount);

  float AveragePoint() const { return mAveragePoint; }
  float BestPoint() const { return mBestPoint; }

  void OnPointerDown(const engine::PointerEventData& eventData) override;
  void OnPointerUp(const engine::PointerEventData& eventData) override;
  void OnDestroy() override { mSubscriptions.Clear(); }

 private:
  void UpdateCoinLabel();
  static void PlaceMark(engine::Node* mark, float value);

  bool mMiniGameTextAnim = false;
  float mAveragePoint = 0.0f;
  float mBestPoint = 0.0f;
  engine::SubscriptionList mSubscriptions;
};
