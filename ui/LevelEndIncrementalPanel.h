#pragma once
// The upgrades offered at a level's end.
// Registered so the panel table and the flow are complete; it shows and hides
// the way every panel does until its own content is built.
#include "ui/UIPanel.h"

class LevelEndIncrementalPanel : public UIPanel {
 public:
  // Whether any of its upgrade buttons has something to offer; none has until
  // the buttons exist, so the chain goes on to the finished panel.
  virtual bool CanButtonsShow() const { return false; }
};
