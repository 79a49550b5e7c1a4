#pragma once
// The loading screen's panel: a cover with a caption and nothing to do. No flow
// of the game opens it; it is in the table so a later feature can.
#include "ui/UIPanel.h"

class LoadingPanel : public UIPanel {
 public:
};
