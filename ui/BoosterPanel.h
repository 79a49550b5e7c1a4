#pragma once
// The booster button beside the main menu.
// Registered so the panel table and the flow are complete; it shows and hides
// the way every panel does until its own content is built.
#include "ui/UIPanel.h"

class BoosterPanel : public UIPanel {
 public:
};
