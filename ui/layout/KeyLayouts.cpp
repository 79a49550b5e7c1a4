/*
 * Builds the node trees of the key group and the chest offer, and stores the parts that change at
 * run time in the panel's fields. Both builders start from the panel's own node, add children
 * through PanelLayout and set only a starting pose, such as gold key icons that are disabled. The
 * key lists are filled from left to right, so an index is a position on screen. They are appended
 * to without being cleared, so a second build on the same panel would double them.
 */
#include "ui/layout/KeyLayouts.h"

#include "ui/KeyChestOfferPanel.h"
#include "ui/KeyPanel.h"
#include "ui/PanelLayout.h"
#include "ui/layout/LayoutParts.h"

namespace {
using engine::Node;
using glm::vec2;
using P = LayoutParts;

const glm::vec4 KEY_DIM{1.0f, 1.0f, 1.0f, 0.25f};
const glm::vec4 CHEST_BROWN = P::Rgb(0x8E5B2C);
const glm::vec4 LID_BROWN = P::Rgb(0x6E3F18);
}  // namespace

void KeyLayouts::BuildKeyPanel(PanelLayout& b, KeyPanel* panel) {
  // The root takes no touches: the main menu below stays usable around the group.
  Node* root = panel->GetNode();
  // Narrow enough that the slide of 220 takes it off the screen's left edge.
  Node* group = b.Rect(root, "KeyGroup", {0.0f, 1.0f}, {0.0f, 1.0f}, {20.0f, -200.0f}, {190.0f, 200.0f});
  b.Box(group, PanelStyle::SHADE, 40.0f, true);
  panel->KeyGroup = group->GetComponent<engine::RectTransform>();
  // The whole group is one button, and the box above has its touch flag on so that taps land here.
  panel->ButtonKey = group->AddComponent<CustomButton>();

  b.Icon(b.Centered(group, "Chest", {0.0f, 1.0f}, {55.0f, -55.0f}, {80.0f, 80.0f}), P::ICON_ARCHIVE, PanelStyle::GOLD);
  panel->ChestLevelText =
      b.Label(b.Centered(group, "ChestLevelText", {1.0f, 1.0f}, {-55.0f, -55.0f}, {90.0f, 80.0f}), "1", 64.0f);
  // Slot centres fall at x = 35, 95 and 155. At 56 wide they cover 7 to 183 of the group's 190, so
  // a fourth slot would not fit.
  for (int i = 0; i < 3; ++i) {
    Node* slot = b.Centered(group, "KeySlot" + std::to_string(i), {0.0f, 0.0f},
                            {35.0f + 60.0f * static_cast<float>(i), 55.0f}, {56.0f, 56.0f});
    b.Icon(slot, P::ICON_KEY, KEY_DIM);
    // The gold key covers the dim one at the same size, so enabling this image alone fills the
    // slot.
    Node* key = b.Stretched(slot, "Key");
    engine::Image* icon = b.Icon(key, P::ICON_KEY, PanelStyle::GOLD);
    icon->SetEnabled(false);
    panel->KeyImageList.push_back(icon);
  }
}

void KeyLayouts::BuildKeyChestOffer(PanelLayout& b, KeyChestOfferPanel* panel) {
  Node* root = panel->GetNode();
  P::Backdrop(b, root);
  P::Card(b, root, {0.0f, 80.0f}, {960.0f, 1400.0f});
  P::Title(b, root, "CHEST UNLOCKED!", 690.0f);

  // The gun rises out of the chest once the lid is open.
  Node* gun = b.Centered(root, "UnlockedMoneyGun", {0.5f, 0.5f}, {0.0f, 420.0f}, {300.0f, 300.0f});
  b.Icon(gun, P::ICON_CROSSHAIRS, PanelStyle::WHITE);
  panel->UnlockedMoneyGunImage = gun->GetComponent<engine::RectTransform>();
  panel->GunSprites = P::GunPictures();

  Node* chest = b.Centered(root, "Chest", {0.5f, 0.5f}, {0.0f, 120.0f}, {460.0f, 280.0f});
  b.Box(chest, CHEST_BROWN, 30.0f);
  Node* opened = b.Rect(root, "ChestTopOpened", {0.5f, 0.5f}, {0.5f, 0.0f}, {0.0f, 260.0f}, {480.0f, 120.0f});
  b.Box(opened, LID_BROWN, 30.0f);
  panel->ChestTopOpenedImage = opened->GetComponent<engine::RectTransform>();
  // Both lids rest on the chest's top edge at y = 260 (120 + 280 / 2): this one through 300 - 80 /
  // 2, the opened one through its bottom pivot. If the chest moves, both lids must follow.
  Node* closed = b.Centered(root, "ChestTopClosed", {0.5f, 0.5f}, {0.0f, 300.0f}, {480.0f, 80.0f});
  b.Box(closed, LID_BROWN, 30.0f);
  panel->ChestTopClosedImage = closed->GetComponent<engine::RectTransform>();
  for (int i = 0; i < 3; ++i) {
    Node* key = b.Centered(root, "Key" + std::to_string(i), {0.5f, 0.5f}, {150.0f * static_cast<float>(i - 1), 110.0f},
                           {110.0f, 110.0f});
    engine::Image* icon = b.Icon(key, P::ICON_KEY, PanelStyle::GOLD);
    icon->SetEnabled(false);
    panel->KeyList.push_back(icon);
  }

  // Slides up from below the screen to 350 under the centre.
  Node* levels = b.Centered(root, "MoneyGunLevel", {0.5f, 0.5f}, {0.0f, 0.0f}, {760.0f, 130.0f});
  // Overrides the zero position passed above, so the resting height is defined only in the panel
  // class.
  levels->SetLocalPosition({0.0f, KeyChestOfferPanel::LEVELS_END_Y, 0.0f});
  b.Box(levels, PanelStyle::SHADE, 65.0f);
  panel->MoneyGunLevelParent = levels->GetComponent<engine::RectTransform>();
  b.Label(b.Rect(levels, "Caption", {0.0f, 0.5f}, {0.0f, 0.5f}, {40.0f, 0.0f}, {330.0f, 100.0f}), "MONEY GUN", 52.0f,
          PanelStyle::WHITE, true, engine::TextAlignment::MiddleLeft);
  panel->CurrentMoneyGunLevelText = b.Label(
      b.Centered(levels, "Current", {0.5f, 0.5f}, {110.0f, 0.0f}, {110.0f, 100.0f}), "1", 72.0f, PanelStyle::OFF_RED);
  b.Icon(b.Centered(levels, "Arrow", {0.5f, 0.5f}, {210.0f, 0.0f}, {70.0f, 70.0f}), P::ICON_ARROW_RIGHT,
         PanelStyle::WHITE);
  panel->NextMoneyGunLevelText = b.Label(b.Centered(levels, "Next", {0.5f, 0.5f}, {310.0f, 0.0f}, {110.0f, 100.0f}),
                                         "2", 72.0f, PanelStyle::MONEY_GREEN);

  P::OfferButtons(b, root, -560.0f, &panel->ButtonClaim, &panel->ButtonNoThanks);
  // Has to follow OfferButtons, which sets this pointer. At zero scale the button is invisible
  // until it is scaled up.
  panel->ButtonNoThanks->GetNode()->SetLocalScale(0.0f);
}
