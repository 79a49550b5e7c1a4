#pragma once
// The reward at a level's end.
// Registered so the panel table and the flow are complete; it shows and hides
// the way every panel does until its own content is built.
#include "ui/UIPanel.h"

class LevelFinishedPanel : public UIPanel {
 public:
  // The last step of the level-end chain: the steps, then the reward.
  virtual void ShowLevelEndSteps() { ShowPanel(); }
};
