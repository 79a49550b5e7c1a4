/*
 * Each builder takes a panel that already has its node, hangs child nodes with boxes, icons and
 * labels under it, and stores pointers to the parts used later in the panel's own fields.
 * BuildLoading is the exception: it only adds visuals and stores nothing. Texts and amounts start
 * as placeholders and no click handlers are attached here. BuildTutorial and BuildRanking append
 * to lists in the panel, so a second call on the same panel would leave extra entries there.
 */
#include "ui/layout/SecondaryLayouts.h"

#include <string>

#include "ui/LoadingPanel.h"
#include "ui/NewItemPanel.h"
#include "ui/PanelLayout.h"
#include "ui/RankingPanel.h"
#include "ui/SettingsPanel.h"
#include "ui/TutorialPanel.h"
#include "ui/layout/LayoutParts.h"

namespace {
using engine::Node;
using glm::vec2;
using P = LayoutParts;
}  // namespace

void SecondaryLayouts::BuildSettings(PanelLayout& b, SettingsPanel* panel) {
  Node* root = panel->GetNode();
  P::Backdrop(b, root);
  Node* card = P::Card(b, root, {0.0f, 0.0f}, {760.0f, 620.0f});
  b.Label(b.Centered(card, "Title", {0.5f, 1.0f}, {0.0f, -100.0f}, {600.0f, 120.0f}), "SETTINGS", 88.0f,
          PanelStyle::GOLD);
  Node* close = b.Centered(card, "ButtonClose", {1.0f, 1.0f}, {-70.0f, -70.0f}, {100.0f, 100.0f});
  b.Box(close, PanelStyle::OFF_RED, 50.0f, true);
  b.Icon(b.Centered(close, "Icon", {0.5f, 0.5f}, {0.0f, 0.0f}, {60.0f, 60.0f}), P::ICON_CLOSE, PanelStyle::WHITE);
  panel->ButtonClose = close->AddComponent<CustomButton>();
  // The row is 500 wide, so 125 and 375 are the centres of its two 250-wide halves; change the
  // width and both offsets together.
  Node* row = b.Centered(card, "Toggles", {0.5f, 0.5f}, {0.0f, -40.0f}, {500.0f, 200.0f});
  panel->ToggleSound = b.Toggle(row, "ToggleSound", 125.0f, PanelStyle::ICON_VOLUME);
  panel->ToggleVibration = b.Toggle(row, "ToggleVibration", 375.0f, PanelStyle::ICON_MOBILE);
  for (Node* toggle : {panel->ToggleSound->GetNode(), panel->ToggleVibration->GetNode()}) toggle->SetLocalScale(1.6f);
}

void SecondaryLayouts::BuildTutorial(PanelLayout& b, TutorialPanel* panel) {
  Node* root = panel->GetNode();
  // The backdrop is the panel's own image; the card sequence fades it in.
  b.Box(root, glm::vec4(0.0f, 0.0f, 0.0f, 0.0f), 0.0f, true);
  // The three arrays are parallel: index i gives one card its text, glyph and start height, so a
  // new step needs an entry in each and a higher loop bound.
  const char* texts[] = {"DRAG TO STEER THE MACHINE", "STAMP OVER GATES TO UNLOCK THEM", "SHOOT MONEY AT MILESTONES"};
  const std::uint32_t glyphs[] = {PanelStyle::ICON_HAND, P::ICON_PRINT, P::ICON_CROSSHAIRS};
  // Offsets from the centre of the root. On a 1920-high canvas the bottom edge is at -960, and the
  // first card's top edge is at -1700 + 130 = -1570, so the cards all start below the screen.
  const float starts[] = {-1700.0f, -2355.0f, -3000.0f};
  for (int i = 0; i < 3; ++i) {
    Node* card = b.Centered(root, "Step" + std::to_string(i), {0.5f, 0.5f}, {0.0f, starts[i]}, {900.0f, 260.0f});
    b.Box(card, P::CARD, 50.0f);
    b.Icon(b.Centered(card, "Icon", {0.0f, 0.5f}, {130.0f, 0.0f}, {150.0f, 150.0f}), glyphs[i], PanelStyle::GOLD);
    // Anchor and pivot are both at the left middle, so the text starts 240 from the card's edge,
    // clear of the icon that ends at 130 + 75 = 205.
    b.Label(b.Rect(card, "Text", {0.0f, 0.5f}, {0.0f, 0.5f}, {240.0f, 0.0f}, {620.0f, 200.0f}), texts[i], 52.0f,
            PanelStyle::WHITE, true, engine::TextAlignment::MiddleLeft)
        ->WordWrap = true;
    // Steps keeps the top-to-bottom order of the cards, with Steps[0] the first instruction.
    panel->Steps.push_back(card->GetComponent<engine::RectTransform>());
  }
  // Anchored at the top, so its resting place falls between the second and third card.
  Node* play = b.Rect(root, "ButtonPlay", {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -3500.0f}, {560.0f, 140.0f});
  b.Box(play, P::CLAIM_GREEN, 70.0f, true);
  b.Label(b.Stretched(play, "Label"), "PLAY", 80.0f);
  panel->ButtonPlay = play->AddComponent<CustomButton>();
}

void SecondaryLayouts::BuildNewItem(PanelLayout& b, NewItemPanel* panel) {
  Node* root = panel->GetNode();
  P::Backdrop(b, root);
  Node* card = P::Card(b, root, {0.0f, 60.0f}, {900.0f, 1100.0f});
  panel->HeaderText = b.Label(b.Centered(card, "HeaderText", {0.5f, 1.0f}, {0.0f, -110.0f}, {820.0f, 130.0f}),
                              "NEW ITEM!", 88.0f, PanelStyle::GOLD);
  Node* icon = b.Centered(card, "Icon", {0.5f, 0.5f}, {0.0f, 120.0f}, {420.0f, 420.0f});
  panel->Icon = b.Icon(icon, P::ICON_GIFT, PanelStyle::WHITE);
  // The two texts sit side by side: 380 wide and centred at -200 and 200, they span -390 to -10
  // and 10 to 390. Both stay empty until a value is written.
  panel->LeftText = b.Label(b.Centered(card, "LeftText", {0.5f, 0.5f}, {-200.0f, -190.0f}, {380.0f, 100.0f}), "", 60.0f,
                            PanelStyle::OFF_RED);
  panel->RightText = b.Label(b.Centered(card, "RightText", {0.5f, 0.5f}, {200.0f, -190.0f}, {380.0f, 100.0f}), "",
                             60.0f, PanelStyle::MONEY_GREEN);
  panel->Claim =
      P::Button(b, card, "Claim", {0.5f, 0.0f}, {0.0f, 150.0f}, {560.0f, 160.0f}, P::CLAIM_GREEN, "CLAIM", 80.0f);
}

void SecondaryLayouts::BuildRanking(PanelLayout& b, RankingPanel* panel) {
  Node* root = panel->GetNode();
  P::Backdrop(b, root);
  Node* card = P::Card(b, root, {0.0f, 0.0f}, {920.0f, 1100.0f});
  b.Label(b.Centered(card, "Title", {0.5f, 1.0f}, {0.0f, -100.0f}, {820.0f, 120.0f}), "RANKING", 88.0f,
          PanelStyle::GOLD);
  for (int i = 0; i < 4; ++i) {
    // Slot centres lie 200 apart, at -300, -500, -700 and -900 from the card's top, which leaves
    // 30 between the 170-high rows. The last row ends at -985 of 1100, so a fifth would not fit.
    Node* slot =
        b.Centered(card, "Slot" + std::to_string(i), {0.5f, 1.0f}, {0.0f, -300.0f - 200.0f * i}, {820.0f, 170.0f});
    b.Box(slot, PanelStyle::SHADE, 40.0f);
    Node* highlight = b.Stretched(slot, "PlayerBg");
    b.Box(highlight, P::Rgb(0x2E86C1, 0.85f), 40.0f);
    // Hidden at first, so no row is marked as the player's until its PlayerBg is activated.
    highlight->SetActive(false);
    // The rank number is fixed by the row and not kept in RankSlot, so entries have to be filled
    // in rank order: RankSlots[0] is rank 1.
    b.Label(b.Centered(slot, "Rank", {0.0f, 0.5f}, {70.0f, 0.0f}, {100.0f, 120.0f}), std::to_string(i + 1), 72.0f,
            PanelStyle::GOLD);
    RankSlot entry;
    entry.Slot = slot;
    entry.PlayerBg = highlight;
    entry.Name = b.Label(b.Rect(slot, "Name", {0.0f, 0.5f}, {0.0f, 0.5f}, {150.0f, 0.0f}, {380.0f, 120.0f}), "", 56.0f,
                         PanelStyle::WHITE, true, engine::TextAlignment::MiddleLeft);
    b.Icon(b.Centered(slot, "CoinIcon", {1.0f, 0.5f}, {-260.0f, 0.0f}, {70.0f, 70.0f}), PanelStyle::ICON_MONEY,
           PanelStyle::MONEY_GREEN);
    // The right pivot pins the amount's end 30 inside the slot, so longer numbers grow to the
    // left.
    entry.Coin = b.Label(b.Rect(slot, "Coin", {1.0f, 0.5f}, {1.0f, 0.5f}, {-30.0f, 0.0f}, {200.0f, 120.0f}), "0", 56.0f,
                         PanelStyle::WHITE, true, engine::TextAlignment::MiddleRight);
    // The list receives a copy of entry, so its fields must be set before this call.
    panel->RankSlots.push_back(entry);
  }
}

void SecondaryLayouts::BuildLoading(PanelLayout& b, LoadingPanel* panel) {
  Node* root = panel->GetNode();
  b.Box(root, P::Rgb(0x0B1020), 0.0f, true);
  b.Icon(b.Centered(root, "Spinner", {0.5f, 0.5f}, {0.0f, 80.0f}, {180.0f, 180.0f}), P::ICON_SPINNER, PanelStyle::GOLD);
  b.Label(b.Centered(root, "Caption", {0.5f, 0.5f}, {0.0f, -120.0f}, {800.0f, 120.0f}), "LOADING...", 80.0f);
}
