#pragma once
// The ranking list.
// Registered so the panel table and the flow are complete; it shows and hides
// the way every panel does until its own content is built.
#include "ui/UIPanel.h"

class RankingPanel : public UIPanel {
 public:
};
