#pragma once
// The timed double-press booster offer that may take the main menu's place.
// Registered so the panel table and the flow are complete; it shows and hides
// the way every panel does until its own content is built.
#include "ui/UIPanel.h"

class DoublePressOfferPanel : public UIPanel {
 public:
};
