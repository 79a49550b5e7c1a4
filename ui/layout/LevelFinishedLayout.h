#pragma once
// Layout of the level finished panel on the 1080x1920 reference canvas:
//  "Finish/Success": the title, the coin balance ("Finish/Success/CoinCounter"),
//    the reward block "Finish/Success/Rewards" (level-end and income rows, the
//    reward), the claim multiplier "Finish/Success/ClaimMultiplier" (zone bar,
//    arrow, amount, "ButtonClaim", "ButtonNoThanks") and
//    "Finish/Success/ButtonContinue";
//  "Finish/Fail": the fail variant with "Finish/Fail/ButtonReplay".
// The zone bar is drawn where the arrow's tip really points: the zone bounds
// of the claim multiplier cut it, zone 0 (the largest angle) on the left.
struct PanelLayout;
class LevelFinishedPanel;

namespace LevelFinishedLayout {

// Distance from the arrow's pivot to the zone bar, canvas units.
inline constexpr float ARROW_LENGTH = 480.0f;

void Build(PanelLayout& b, LevelFinishedPanel* panel);

}  // namespace LevelFinishedLayout
