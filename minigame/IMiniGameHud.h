#pragma once
// What the milestones, the levels and the runner need of the run's overlay: its
// copy of the mini-game display, the gauge fed during a visit, the level's two
// marks and the result message after a visit. The HUD implements it; the scene
// hands it to the GameManager, so the behaviour code never reaches into ui/.
#include <string_view>

#include "core/enums/MilestoneStatus.h"

class MiniGameDisplay;

class IMiniGameHud {
 public:
  // The HUD's average/best display, or null when it has none.
  virtual ::MiniGameDisplay* GetMiniGameDisplay() = 0;
  // The gauge: fill ratio 0..1, its text ("42.0%") and the stacked coins.
  virtual void UpdateMiniGameDisplay(float ratio, std::string_view ratioText, int stackedCoin) = 0;
  // The level's two marks, as ratios 0..1.
  virtual void SetDisplayPoints(float averageValue, float bestValue) = 0;
  virtual void ShowMilestoneMessage(MilestoneStatus status) = 0;

 protected:
  ~IMiniGameHud() = default;
};
