#pragma once
// The collected keys at the top of the screen.
// Registered so the panel table and the flow are complete; it shows and hides
// the way every panel does until its own content is built.
#include "ui/UIPanel.h"

class KeyPanel : public UIPanel {
 public:
};
