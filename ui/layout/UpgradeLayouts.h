#pragma once
// Layouts of the two upgrade panels on the 1080x1920 reference canvas.
//  Incremental: three upgrade cards along the bottom of the main menu
//    ("Incremental/ButtonIncome", ".../ButtonPressCount", ".../ButtonStartingMoney",
//    each with its rewarded twin ".../ButtonRewarded") and the merge button
//    ("Incremental/ButtonMerge") that slides in above the start control.
//  LevelEndIncrementalPanel: two large cards ("LevelEndIncrementalPanel/ButtonFirePower",
//    ".../ButtonFireRate"), the coin balance and "LevelEndIncrementalPanel/ButtonContinue".
struct PanelLayout;
class IncrementalPanel;
class LevelEndIncrementalPanel;

namespace UpgradeLayouts {

void BuildIncremental(PanelLayout& b, IncrementalPanel* panel);
void BuildLevelEndIncremental(PanelLayout& b, LevelEndIncrementalPanel* panel);

}  // namespace UpgradeLayouts
