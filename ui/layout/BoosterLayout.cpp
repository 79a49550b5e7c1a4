/*
 * Builds the double-press button as a node tree under the panel's root: a touchable box with icon
 * and name, and three alternative state looks at its lower edge. The pointers the button works
 * with are stored in it as the parts are made, and the finished button is then added to the
 * panel's list.
 */
#include "ui/layout/BoosterLayout.h"

#include "ui/BoosterButton.h"
#include "ui/BoosterPanel.h"
#include "ui/PanelLayout.h"
#include "ui/layout/LayoutParts.h"

namespace {
using engine::Node;
using P = LayoutParts;
}  // namespace

void BoosterLayout::BuildBoosterPanel(PanelLayout& b, BoosterPanel* panel) {
  // The root takes no touches; only the button does.
  Node* root = panel->GetNode();
  Node* n = b.Centered(root, "DoublePressButton", {0.0f, 0.5f}, {150.0f, 120.0f}, {250.0f, 290.0f});
  // The final true makes this box take touches; the state boxes below leave it out.
  b.Box(n, P::Rgb(0x1F2A44, 0.92f), 50.0f, true);
  auto* button = n->AddComponent<BoosterButton>();
  button->Type = BoosterTypes::DoublePress;
  b.Icon(b.Centered(n, "Icon", {0.5f, 1.0f}, {0.0f, -70.0f}, {100.0f, 100.0f}), P::ICON_BOLT, PanelStyle::GOLD);
  button->NameText =
      b.Label(b.Centered(n, "NameText", {0.5f, 0.5f}, {0.0f, 0.0f}, {240.0f, 60.0f}), "DOUBLE PRESS", 36.0f);

  // 0: kept for the running look (not shown by the button), 1: rewarded, 2: coins.
  Node* running = b.Centered(n, "StateRunning", {0.5f, 0.0f}, {0.0f, 60.0f}, {210.0f, 80.0f});
  b.Box(running, PanelStyle::SHADE, 40.0f);
  b.Label(b.Stretched(running, "Label"), "ACTIVE", 40.0f);
  // The three states share one anchor, offset and size, so they lie on top of each other and at
  // most one should be active.
  Node* rewarded = b.Centered(n, "StateRewarded", {0.5f, 0.0f}, {0.0f, 60.0f}, {210.0f, 80.0f});
  b.Box(rewarded, P::CLAIM_GREEN, 40.0f);
  b.Icon(b.Centered(rewarded, "Icon", {0.0f, 0.5f}, {45.0f, 0.0f}, {50.0f, 50.0f}), P::ICON_VIDEO, PanelStyle::WHITE);
  b.Label(b.Centered(rewarded, "Label", {0.5f, 0.5f}, {25.0f, 0.0f}, {140.0f, 70.0f}), "FREE", 44.0f);
  Node* coins = b.Centered(n, "StateCoins", {0.5f, 0.0f}, {0.0f, 60.0f}, {210.0f, 80.0f});
  b.Box(coins, PanelStyle::GOLD, 40.0f);
  b.Icon(b.Centered(coins, "Icon", {0.0f, 0.5f}, {40.0f, 0.0f}, {50.0f, 50.0f}), PanelStyle::ICON_MONEY,
         PanelStyle::MONEY_GREEN);
  button->PriceText =
      b.Label(b.Centered(coins, "PriceText", {0.5f, 0.5f}, {25.0f, 0.0f}, {150.0f, 70.0f}), "$0", 44.0f);
  // None shows until one is activated by its index in States.
  for (Node* state : {running, rewarded, coins}) state->SetActive(false);
  // The order is the meaning: it must match the numbering given above, 0 to 2.
  button->States = {running, rewarded, coins};
  panel->BoosterButtonList.push_back(button);
}
