#include "ui/layout/UpgradeLayouts.h"

#include <string>

#include "core/Utilities.h"
#include "ui/IncrementalButton.h"
#include "ui/IncrementalPanel.h"
#include "ui/LevelEndIncrementalButton.h"
#include "ui/LevelEndIncrementalPanel.h"
#include "ui/MergeButton.h"
#include "ui/PanelLayout.h"

namespace {

using engine::Node;
using glm::vec2;
using glm::vec4;
using namespace PanelStyle;

constexpr std::uint32_t ICON_VIDEO = 0xF03D;
constexpr std::uint32_t ICON_LINE_CHART = 0xF201;
constexpr std::uint32_t ICON_STAMP = 0xF0E3;  // gavel: the press
constexpr std::uint32_t ICON_FIRE = 0xF06D;
constexpr std::uint32_t ICON_BOLT = 0xF0E7;
constexpr std::uint32_t ICON_MERGE = 0xF0E8;  // sitemap

// Nearly black: the red of a current value must read on it as well as the green.
const vec4 CARD{0.05f, 0.06f, 0.11f, 0.96f};
const vec4 REWARDED{0.58f, 0.32f, 0.92f, 1.0f};
const vec4 CONTINUE_GREEN{0.3f, 0.75f, 0.25f, 1.0f};

// Sizes of one card kind; the rest of the card follows from them.
struct CardStyle {
  vec2 Size;
  float NameSize;
  float SmallSize;
  float PriceSize;
  float StripHeight;
  float IconSize;  // 0: no icon
};

// A card: icon, name, "Lv." level, effect, the price strip at the bottom and
// the rewarded twin over the strip. The card itself takes the touches.
template <typename T>
T* UpgradeCard(PanelLayout& b, Node* parent, const std::string& name, vec2 anchor, vec2 pos, const CardStyle& s,
               std::uint32_t icon) {
  Node* card = b.Centered(parent, name, anchor, pos, s.Size);
  b.Box(card, CARD, 34.0f, true);
  auto* button = card->template AddComponent<T>();
  float top = -20.0f;
  if (s.IconSize > 0.0f) {
    b.Icon(b.Centered(card, "Icon", {0.5f, 1.0f}, {0.0f, top - s.IconSize / 2.0f}, {s.IconSize, s.IconSize}), icon,
           GOLD);
    top -= s.IconSize + 10.0f;
  }
  button->NameText = b.Label(b.Centered(card, "NameText", {0.5f, 1.0f}, {0.0f, top - s.NameSize * 0.6f},
                                        {s.Size.x - 20.0f, s.NameSize * 1.2f}),
                             "", s.NameSize);
  top -= s.NameSize * 1.2f;
  button->LevelText = b.Label(b.Centered(card, "LevelText", {0.5f, 1.0f}, {0.0f, top - s.SmallSize * 0.6f},
                                         {s.Size.x - 20.0f, s.SmallSize * 1.2f}),
                              "Lv.1", s.SmallSize, GOLD);
  top -= s.SmallSize * 1.2f;
  button->EffectText = b.Label(b.Centered(card, "EffectText", {0.5f, 1.0f}, {0.0f, top - s.SmallSize * 0.6f},
                                          {s.Size.x - 20.0f, s.SmallSize * 1.2f}),
                               "", s.SmallSize, WHITE, false);

  const vec2 strip{s.Size.x - 30.0f, s.StripHeight};
  const float stripY = 15.0f + s.StripHeight / 2.0f;
  Node* price = b.Centered(card, "Price", {0.5f, 0.0f}, {0.0f, stripY}, strip);
  b.Box(price, MONEY_GREEN, s.StripHeight / 2.0f);
  b.Icon(b.Centered(price, "CoinIcon", {0.0f, 0.5f}, {s.StripHeight * 0.6f, 0.0f},
                    {s.StripHeight * 0.7f, s.StripHeight * 0.7f}),
         ICON_MONEY, WHITE);
  button->CostText = b.Label(b.Centered(price, "CostText", {0.5f, 0.5f}, {s.StripHeight * 0.3f, 0.0f},
                                        {strip.x - s.StripHeight * 1.2f, s.StripHeight}),
                             "$0", s.PriceSize);

  // The twin offers the same level for an advertisement where the price would be.
  Node* twin = b.Centered(card, "ButtonRewarded", {0.5f, 0.0f}, {0.0f, stripY}, strip);
  b.Box(twin, REWARDED, s.StripHeight / 2.0f, true);
  b.Icon(b.Centered(twin, "Icon", {0.0f, 0.5f}, {s.StripHeight * 0.6f, 0.0f},
                    {s.StripHeight * 0.7f, s.StripHeight * 0.7f}),
         ICON_VIDEO, WHITE);
  b.Label(b.Centered(twin, "Text", {0.5f, 0.5f}, {s.StripHeight * 0.3f, 0.0f},
                     {strip.x - s.StripHeight * 1.2f, s.StripHeight}),
          "FREE", s.PriceSize);
  button->ButtonRewarded = twin->AddComponent<CustomButton>();
  return button;
}

}  // namespace

namespace UpgradeLayouts {

void BuildIncremental(PanelLayout& b, IncrementalPanel* panel) {
  Node* root = panel->GetNode();
  // Three cards side by side between the banner strip and the start control.
  const CardStyle style{{320.0f, 236.0f}, 40.0f, 32.0f, 44.0f, 64.0f, 0.0f};
  struct Entry {
    IncrementalTypes Type;
    const char* Name;
    float X;
    std::uint32_t Icon;
  };
  for (const Entry& e : {Entry{IncrementalTypes::Income, "ButtonIncome", -350.0f, ICON_LINE_CHART},
                         Entry{IncrementalTypes::PressCount, "ButtonPressCount", 0.0f, ICON_STAMP},
                         Entry{IncrementalTypes::StartingMoney, "ButtonStartingMoney", 350.0f, ICON_MONEY}}) {
    auto* button = UpgradeCard<IncrementalButton>(b, root, e.Name, {0.5f, 0.0f}, {e.X, 262.0f}, style, e.Icon);
    button->Type = e.Type;
    panel->IncrementalButtonsList.push_back(button);
  }

  // Slides between y 675 (in) and 375 (out, scaled away) above the start control.
  Node* merge = b.Centered(root, "ButtonMerge", {0.5f, 0.0f}, {0.0f, MergeButton::HIDDEN_Y}, {300.0f, 130.0f});
  b.Box(merge, CARD, 34.0f, true);
  merge->SetLocalScale(0.0f);
  auto* mergeButton = merge->AddComponent<MergeButton>();
  b.Icon(b.Centered(merge, "Icon", {0.0f, 0.5f}, {55.0f, 0.0f}, {70.0f, 70.0f}), ICON_MERGE, GOLD);
  mergeButton->NameText =
      b.Label(b.Centered(merge, "NameText", {0.5f, 1.0f}, {35.0f, -35.0f}, {210.0f, 50.0f}), "Merge", 40.0f);
  mergeButton->CostText =
      b.Label(b.Centered(merge, "CostText", {0.5f, 0.0f}, {35.0f, 35.0f}, {210.0f, 50.0f}), "0", 40.0f, MONEY_GREEN);
  panel->ButtonMerge = mergeButton;
}

void BuildLevelEndIncremental(PanelLayout& b, LevelEndIncrementalPanel* panel) {
  Node* root = panel->GetNode();
  // Closed until the level-end chain shows it: its shade takes every touch.
  Utilities::Close(panel->GetUIGroup());
  // Dark enough that the HUD left under the panel does not read through it.
  b.Box(root, PANEL_BACKDROP, 0.0f, true);
  b.Label(b.Centered(root, "Title", {0.5f, 1.0f}, {0.0f, -330.0f}, {1000.0f, 130.0f}), "UPGRADE YOUR GUN", 88.0f, GOLD);
  panel->CoinCount = b.CoinCounter(root, nullptr);

  const CardStyle style{{440.0f, 560.0f}, 56.0f, 42.0f, 56.0f, 96.0f, 150.0f};
  struct Entry {
    LevelEndIncrementalTypes Type;
    const char* Name;
    float X;
    std::uint32_t Icon;
  };
  for (const Entry& e : {Entry{LevelEndIncrementalTypes::FirePower, "ButtonFirePower", -240.0f, ICON_FIRE},
                         Entry{LevelEndIncrementalTypes::FireRate, "ButtonFireRate", 240.0f, ICON_BOLT}}) {
    auto* button = UpgradeCard<LevelEndIncrementalButton>(b, root, e.Name, {0.5f, 0.5f}, {e.X, 80.0f}, style, e.Icon);
    button->Type = e.Type;
    panel->IncrementalButtonsList.push_back(button);
  }

  Node* next = b.Centered(root, "ButtonContinue", {0.5f, 0.0f}, {0.0f, 400.0f}, {600.0f, 160.0f});
  b.Box(next, CONTINUE_GREEN, 80.0f, true);
  b.Label(b.Stretched(next, "Text"), "CONTINUE", 76.0f);
  panel->ButtonContinue = next->AddComponent<CustomButton>();
}

}  // namespace UpgradeLayouts
