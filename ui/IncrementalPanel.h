#pragma once
// The upgrade buttons under the main menu.
// Registered so the panel table and the flow are complete; it shows and hides
// the way every panel does until its own content is built.
#include "ui/UIPanel.h"

class IncrementalPanel : public UIPanel {
 public:
};
