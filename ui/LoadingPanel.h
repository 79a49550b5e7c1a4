#pragma once
// The loading screen's panel.
// Registered so the panel table and the flow are complete; it shows and hides
// the way every panel does until its own content is built.
#include "ui/UIPanel.h"

class LoadingPanel : public UIPanel {
 public:
};
