/*
 * Builds the level-end screen as two full-size variants, success and fail, under one backdrop, and
 * hands the texts, images, groups and buttons to the panel. Build closes the panel and the fail
 * variant but leaves the success group as created. The claim multiplier is a component with its
 * own fields, filled by BuildClaimMultiplier and then linked to the panel. Success content hangs
 * partly from the top edge and partly from the bottom, so the spacing between the two halves holds
 * only for a canvas height of 1920.
 */
#include "ui/layout/LevelFinishedLayout.h"

#include <cmath>
#include <string>

#include "core/Utilities.h"
#include "ui/ClaimMultiplierUI.h"
#include "ui/LevelFinishedPanel.h"
#include "ui/PanelLayout.h"

namespace {

using engine::Node;
using glm::vec2;
using glm::vec4;
using namespace PanelStyle;

constexpr std::uint32_t ICON_VIDEO = 0xF03D;
constexpr std::uint32_t ICON_CARET_UP = 0xF0D8;
constexpr std::uint32_t ICON_CIRCLE = 0xF111;

const vec4 ROW{0.11f, 0.15f, 0.27f, 0.94f};
const vec4 CLAIM_GREEN{0.3f, 0.75f, 0.25f, 1.0f};
const vec4 REPLAY_ORANGE{0.95f, 0.55f, 0.15f, 1.0f};
// Zone colours from the edges to the middle: x2, x3, x5.
const vec4 ZONE_COLOURS[ClaimMultiplierUI::ZONE_COUNT] = {{0.25f, 0.55f, 0.95f, 1.0f},
                                                          {0.3f, 0.8f, 0.35f, 1.0f},
                                                          {1.0f, 0.75f, 0.1f, 1.0f},
                                                          {0.3f, 0.8f, 0.35f, 1.0f},
                                                          {0.25f, 0.55f, 0.95f, 1.0f}};
// The zone bounds of the claim multiplier, from +20 degrees down to -20.
constexpr float ZONE_BOUNDS[ClaimMultiplierUI::ZONE_COUNT + 1] = {20.0f, 14.5f, 5.0f, -3.75f, -13.75f, -20.0f};

// Returns the bare node, not a button: the box takes the touches, but the caller must add the
// CustomButton, after any extra children it wants. A corner radius of half the height gives fully
// round ends.
Node* TextButton(PanelLayout& b, Node* parent, const std::string& name, vec2 anchor, vec2 pos, vec2 size, vec4 colour,
                 const std::string& text, float fontSize) {
  Node* n = b.Centered(parent, name, anchor, pos, size);
  b.Box(n, colour, size.y / 2.0f, true);
  b.Label(b.Stretched(n, "Text"), text, fontSize);
  return n;
}

// One breakdown row: caption, multiplier, coins.
void BreakdownRow(PanelLayout& b, Node* parent, const std::string& name, float y, const std::string& caption,
                  engine::RichText** multiplier, engine::RichText** coins) {
  // The row hangs from the parent's top edge, so y is negative. At 120 high, the rows at -430 and
  // -565 leave a gap of 15.
  Node* row = b.Centered(parent, name, {0.5f, 1.0f}, {0.0f, y}, {860.0f, 120.0f});
  b.Box(row, ROW, 40.0f);
  b.Label(b.Rect(row, "Caption", {0.0f, 0.5f}, {0.0f, 0.5f}, {40.0f, 0.0f}, {330.0f, 90.0f}), caption, 48.0f, WHITE,
          true, engine::TextAlignment::MiddleLeft);
  *multiplier =
      b.Label(b.Centered(row, "Multiplier", {0.5f, 0.5f}, {20.0f, 0.0f}, {200.0f, 90.0f}), "x1.0", 56.0f, GOLD);
  *coins = b.Label(b.Rect(row, "Coins", {1.0f, 0.5f}, {1.0f, 0.5f}, {-40.0f, 0.0f}, {260.0f, 90.0f}), "+ $0", 56.0f,
                   MONEY_GREEN, true, engine::TextAlignment::MiddleRight);
}

void BuildClaimMultiplier(PanelLayout& b, Node* success, LevelFinishedPanel* panel) {
  // A block of its own, popping in about its centre.
  Node* block = b.Centered(success, "ClaimMultiplier", {0.5f, 0.0f}, {0.0f, 700.0f}, {1000.0f, 1100.0f});
  // Closed until the reward block asks for it.
  Utilities::Close(block->AddComponent<engine::UIGroup>());
  auto* claim = block->AddComponent<ClaimMultiplierUI>();

  claim->TextClaimMultiplier = b.Label(
      b.Centered(block, "TextClaimMultiplier", {0.5f, 0.5f}, {0.0f, 335.0f}, {800.0f, 110.0f}), "$0", 96.0f, GOLD);

  // The bar lies ARROW_LENGTH above the pivot; a bound at angle a meets it at
  // x = -ARROW_LENGTH * tan(a) (positive angles turn the arrow to the left).
  const float barY = 250.0f;
  // With the bar at 250 and a length of 480, the pivot lies at -230, measured from the block's
  // centre.
  const float pivotY = barY - LevelFinishedLayout::ARROW_LENGTH;
  constexpr float DEG = 3.14159265f / 180.0f;
  for (int zone = 0; zone < ClaimMultiplierUI::ZONE_COUNT; ++zone) {
    // Zone 0 runs from 20 to 14.5 degrees: left is -480 * tan(20) = -174.7 and right is -124.1,
    // which gives a cell centred at -149.4 and 46.6 wide once 4 is taken off as the gap to its
    // neighbour. The bounds must keep falling, or the width turns negative.
    const float left = -LevelFinishedLayout::ARROW_LENGTH * std::tan(ZONE_BOUNDS[zone] * DEG);
    const float right = -LevelFinishedLayout::ARROW_LENGTH * std::tan(ZONE_BOUNDS[zone + 1] * DEG);
    Node* cell = b.Centered(block, "Zone" + std::to_string(zone), {0.5f, 0.5f}, {(left + right) / 2.0f, barY},
                            {right - left - 4.0f, 96.0f});
    b.Box(cell, ZONE_COLOURS[zone], 12.0f);
    // Pushed in zone order, so text i belongs to the cell between bounds i and i + 1.
    claim->ClaimMultiplierTexts.push_back(b.Label(b.Stretched(cell, "Text"), "x1", 38.0f));
  }

  // The pivot is at the bottom end, so a rotation swings the top along the bar. The shaft is 420
  // long and stops at y = 190, just under the bar's lower edge at 202; the caret closes that gap.
  Node* arrow = b.Rect(block, "MultiplierArrow", {0.5f, 0.5f}, {0.5f, 0.0f}, {0.0f, pivotY},
                       {28.0f, LevelFinishedLayout::ARROW_LENGTH - 60.0f});
  b.Box(arrow, WHITE, 14.0f);
  b.Icon(b.Centered(arrow, "Tip", {0.5f, 1.0f}, {0.0f, 10.0f}, {90.0f, 90.0f}), ICON_CARET_UP, WHITE);
  claim->MultiplierArrow = arrow->GetComponent<engine::RectTransform>();
  // A child of the block rather than of the arrow, so it does not turn with it.
  b.Icon(b.Centered(block, "Pivot", {0.5f, 0.5f}, {0.0f, pivotY}, {70.0f, 70.0f}), ICON_CIRCLE, WHITE);

  // The leading spaces push the centred word to the right, clear of the icon on the left.
  Node* claimButton = TextButton(b, block, "ButtonClaim", {0.5f, 0.5f}, {0.0f, -350.0f}, {560.0f, 160.0f}, CLAIM_GREEN,
                                 "     CLAIM", 76.0f);
  b.Icon(b.Centered(claimButton, "Icon", {0.0f, 0.5f}, {110.0f, 0.0f}, {90.0f, 90.0f}), ICON_VIDEO, WHITE);
  claim->ButtonClaim = claimButton->AddComponent<CustomButton>();

  Node* noThanks = b.Centered(block, "ButtonNoThanks", {0.5f, 0.5f}, {0.0f, -490.0f}, {420.0f, 90.0f});
  // The box is invisible but has its touch flag on, which gives the plain text a full 420x90 tap
  // area.
  b.Box(noThanks, CLEAR, 0.0f, true);
  b.Label(b.Stretched(noThanks, "Text"), "No Thanks", 56.0f, vec4(0.85f, 0.87f, 0.92f, 1.0f), false);
  noThanks->SetLocalScale(0.0f);
  claim->ButtonNoThanks = noThanks->AddComponent<CustomButton>();

  panel->ClaimMultiplierUI = claim;
}

}  // namespace

namespace LevelFinishedLayout {

void Build(PanelLayout& b, LevelFinishedPanel* panel) {
  Node* root = panel->GetNode();
  // Closed until a level ends: its shade takes every touch.
  Utilities::Close(panel->GetUIGroup());
  // Dark enough that the HUD left under the panel does not read through it.
  b.Box(root, PANEL_BACKDROP, 0.0f, true);

  Node* success = b.Stretched(root, "Success");
  panel->SuccessCanvas = success->AddComponent<engine::UIGroup>();
  b.Label(b.Centered(success, "Title", {0.5f, 1.0f}, {0.0f, -300.0f}, {1000.0f, 140.0f}), "LEVEL COMPLETED!", 96.0f,
          GOLD);
  panel->TextDiamondTotal = b.CoinCounter(success, nullptr);
  // Relies on CoinCounter placing the text beside a sibling named "CoinIcon". The chain has no
  // null checks, so renaming that node there breaks this line.
  panel->ImageDiamondTotal =
      panel->TextDiamondTotal->GetNode()->Parent()->Find("CoinIcon")->GetComponent<engine::Image>();

  Node* rewards = b.Stretched(success, "Rewards");
  panel->RewardsGroup = rewards->AddComponent<engine::UIGroup>();
  BreakdownRow(b, rewards, "LevelEndRow", -430.0f, "LEVEL END", &panel->LevelEndMultiplierText,
               &panel->LevelEndCoinText);
  BreakdownRow(b, rewards, "IncomeRow", -565.0f, "INCOME", &panel->IncomeMultiplierText, &panel->IncomeCoinText);
  // The reward ends 825 below the top edge. The claim amount starts at 830 (1920 - 700 - 335 -
  // 55), so only 5 units separate them.
  Node* reward = b.Centered(rewards, "Reward", {0.5f, 1.0f}, {0.0f, -750.0f}, {700.0f, 150.0f});
  panel->ImageDiamondReward = b.Icon(
      b.Centered(reward, "ImageDiamondReward", {0.0f, 0.5f}, {90.0f, 0.0f}, {120.0f, 120.0f}), ICON_MONEY, MONEY_GREEN);
  panel->TextDiamondReward =
      b.Label(b.Centered(reward, "TextDiamondReward", {0.5f, 0.5f}, {70.0f, 0.0f}, {520.0f, 150.0f}), "$0", 120.0f);

  BuildClaimMultiplier(b, success, panel);

  // Sits exactly where the Claim button does, as the block's centre at 700 minus 350 is also 350.
  // The two overlap if both are shown.
  panel->ButtonContinue = TextButton(b, success, "ButtonContinue", {0.5f, 0.0f}, {0.0f, 350.0f}, {600.0f, 160.0f},
                                     CLAIM_GREEN, "CONTINUE", 76.0f)
                              ->AddComponent<CustomButton>();

  Node* fail = b.Stretched(root, "Fail");
  panel->FailCanvas = fail->AddComponent<engine::UIGroup>();
  Utilities::Close(panel->FailCanvas);
  b.Label(b.Centered(fail, "Title", {0.5f, 0.5f}, {0.0f, 250.0f}, {1000.0f, 160.0f}), "LEVEL FAILED", 110.0f, OFF_RED);
  Node* consolation = b.Centered(fail, "Consolation", {0.5f, 0.5f}, {0.0f, 40.0f}, {600.0f, 150.0f});
  b.Icon(b.Centered(consolation, "Icon", {0.0f, 0.5f}, {90.0f, 0.0f}, {110.0f, 110.0f}), ICON_MONEY, MONEY_GREEN);
  // A child of the fail node, not of Consolation, so its y of 40 has to be kept equal to the
  // icon's by hand.
  panel->TextFailReward =
      b.Label(b.Rect(fail, "TextFailReward", {0.5f, 0.5f}, {0.5f, 0.5f}, {60.0f, 40.0f}, {420.0f, 150.0f}), "+ $0",
              100.0f, MONEY_GREEN);
  panel->ButtonReplay = TextButton(b, fail, "ButtonReplay", {0.5f, 0.0f}, {0.0f, 500.0f}, {600.0f, 160.0f},
                                   REPLAY_ORANGE, "TRY AGAIN", 76.0f)
                            ->AddComponent<CustomButton>();
}

}  // namespace LevelFinishedLayout
