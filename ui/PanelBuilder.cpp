/*
 * Builds the whole node tree of the screen UI and hands the finished panel table to the UIManager.
 * Build creates the canvas, then makes each panel's root and passes it at once to a layout
 * function, which adds the child nodes and stores the controls in the panel's public fields. The
 * main menu, HUD, banner and broadcast layouts are written out here; the other panels use layout
 * classes of their own. The sequence of calls in Build matters twice: it sets which panel covers
 * which, and the new-machine progress block needs the finished panel to exist.
 */
#include "ui/PanelBuilder.h"

#include <glm/glm.hpp>
#include <string>

#include "core/enums/Panels.h"
#include "minigame/MiniGameDisplay.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/UIGroup.h"
#include "ui/BannerBackgroundPanel.h"
#include "ui/BoosterPanel.h"
#include "ui/CreativePanel.h"
#include "ui/CustomButton.h"
#include "ui/CustomToggle.h"
#include "ui/DoublePressOfferPanel.h"
#include "ui/HudPanel.h"
#include "ui/IncrementalPanel.h"
#include "ui/KeyChestOfferPanel.h"
#include "ui/KeyPanel.h"
#include "ui/LevelEndIncrementalPanel.h"
#include "ui/LevelFinishedPanel.h"
#include "ui/LevelProgressionBar.h"
#include "ui/LoadingPanel.h"
#include "ui/MainMenuPanel.h"
#include "ui/MessageBroadcastPanel.h"
#include "ui/NewItemPanel.h"
#include "ui/NewMachineOfferPanel.h"
#include "ui/NewPipeOfferPanel.h"
#include "ui/PanelLayout.h"
#include "ui/RankingPanel.h"
#include "ui/SettingsBar.h"
#include "ui/SettingsPanel.h"
#include "ui/TutorialPanel.h"
#include "ui/UIManager.h"
#include "ui/layout/BoosterLayout.h"
#include "ui/layout/CreativeLayout.h"
#include "ui/layout/KeyLayouts.h"
#include "ui/layout/LevelFinishedLayout.h"
#include "ui/layout/OfferLayouts.h"
#include "ui/layout/SecondaryLayouts.h"
#include "ui/layout/UpgradeLayouts.h"

namespace {

using engine::Node;
using glm::vec2;
using glm::vec4;
using namespace PanelStyle;
using Builder = PanelLayout;

// Lays out the menu from the back to the front: the full-screen touch area comes first, so the
// buttons created after it lie above it.
void BuildMainMenu(Builder& b, MainMenuPanel* menu) {
  Node* root = menu->GetNode();
  b.Box(root, CLEAR, 0.0f, true);  // the full-screen pointer area
  menu->LevelNumber =
      b.Label(b.Centered(root, "LevelNumber", {0.5f, 1.0f}, {0.0f, -240.0f}, {700.0f, 120.0f}), "LEVEL 1", 92.0f);
  // The menu passes the address of its field, so the counter also gets a purchase button and
  // stores it there; the HUD passes null and gets the balance alone.
  menu->CoinCount = b.CoinCounter(root, &menu->ButtonPurchaseCoin);

  // The centre sits 115 from the left with a width of 120, so the button ends at 175 and leaves a
  // gap of 15 before the settings bar, which starts at 190.
  Node* settings = b.Centered(root, "ButtonSettings", {0.0f, 1.0f}, {115.0f, -115.0f}, {120.0f, 120.0f});
  b.Box(settings, SHADE, 60.0f, true);
  b.Icon(b.Centered(settings, "Icon", {0.5f, 0.5f}, {0.0f, 0.0f}, {84.0f, 84.0f}), ICON_COG, WHITE);
  menu->ButtonSettings = settings->AddComponent<CustomButton>();

  // Folds towards the settings button: pivot on its left edge, folded at x scale 0.
  Node* bar = b.Rect(root, "SettingsBar", {0.0f, 1.0f}, {0.0f, 0.5f}, {190.0f, -115.0f}, {400.0f, 120.0f});
  b.Box(bar, SHADE, 60.0f, true);
  // SettingsBar tweens the x scale only, between 0 and 1, so y and z have to be 1 from the start
  // or the unfolded bar would stay flat.
  bar->SetLocalScale({0.0f, 1.0f, 1.0f});
  auto* settingsBar = bar->AddComponent<SettingsBar>();
  // The toggles are 100 wide and centred at 80, 200 and 320. They cover 30 to 130, 150 to 250 and
  // 270 to 370, which leaves 30 free at both ends of the 400 wide bar and 20 between neighbours. A
  // fourth toggle needs a wider bar.
  settingsBar->ToggleSound = b.Toggle(bar, "ToggleSound", 80.0f, ICON_VOLUME);
  settingsBar->ToggleVibration = b.Toggle(bar, "ToggleVibration", 200.0f, ICON_MOBILE);
  settingsBar->ToggleMusic = b.Toggle(bar, "ToggleMusic", 320.0f, ICON_MUSIC);
  menu->SettingsBar = settingsBar;

  // The start control: the label is the look, the button's clear rect the target.
  Node* play = b.Centered(root, "ButtonPlay", {0.5f, 0.0f}, {0.0f, 470.0f}, {760.0f, 180.0f});
  b.Box(play, CLEAR, 0.0f, true);
  menu->ButtonPlay = play->AddComponent<CustomButton>();
  // The label takes no touches itself, so a tap on the text still lands on the clear box of the
  // button node.
  Node* playText = b.Stretched(play, "TextPlayButton");
  menu->TextPlayButton = b.Label(playText, "TAP TO PLAY", 96.0f);
  // The hand beside the label, clear of the upgrade cards under it.
  b.Icon(b.Centered(play, "Hand", {1.0f, 0.5f}, {-10.0f, -40.0f}, {100.0f, 100.0f}), ICON_HAND, WHITE);

  // Not offered in this game; kept so the layout matches the panel's fields.
  Node* skins = b.Centered(root, "ButtonSkins", {0.0f, 0.0f}, {130.0f, 300.0f}, {140.0f, 140.0f});
  b.Box(skins, SHADE, 30.0f, true);
  b.Icon(b.Centered(skins, "Icon", {0.5f, 0.5f}, {0.0f, 0.0f}, {90.0f, 90.0f}), ICON_SHIRT, WHITE);
  menu->ButtonSkins = skins->AddComponent<CustomButton>();
  Node* noAds = b.Centered(root, "ButtonRemoveAds", {1.0f, 0.0f}, {-130.0f, 300.0f}, {140.0f, 140.0f});
  b.Box(noAds, SHADE, 30.0f, true);
  b.Icon(b.Centered(noAds, "Icon", {0.5f, 0.5f}, {0.0f, 0.0f}, {90.0f, 90.0f}), ICON_NO_ADS, WHITE);
  menu->ButtonRemoveAds = noAds->AddComponent<CustomButton>();
}

// Lays out what is seen during a run. The guides start active, while the milestone and high score
// messages start inactive and have to be switched on.
void BuildHud(Builder& b, HudPanel* hud) {
  Node* root = hud->GetNode();
  b.Box(root, CLEAR, 0.0f, true);  // the full-screen pointer area
  hud->LevelNumber =
      b.Label(b.Centered(root, "LevelNumber", {0.5f, 1.0f}, {0.0f, -150.0f}, {700.0f, 110.0f}), "LEVEL 1", 76.0f);
  hud->CoinCount = b.CoinCounter(root, nullptr);

  Node* progress = b.Centered(root, "LevelProgressionBar", {0.5f, 1.0f}, {0.0f, -250.0f}, {360.0f, 44.0f});
  b.Box(progress, SHADE, 22.0f);
  auto* bar = progress->AddComponent<LevelProgressionBar>();
  // The radius of 22 is half the height of 44, which rounds both the track and its fill into a
  // pill.
  bar->BarImage = b.Box(b.Stretched(progress, "Bar"), MONEY_GREEN, 22.0f);
  bar->BarImage->Type = engine::ImageType::Filled;
  bar->BarImage->FillMethod = engine::ImageFillMethod::Horizontal;
  // At 58 the handle is taller than the 44 high track and stands out by 7 above and below.
  Node* handle = b.Centered(progress, "Handle", {0.5f, 0.5f}, {0.0f, 0.0f}, {58.0f, 58.0f});
  b.Box(handle, WHITE, 29.0f);
  bar->Handle = handle->GetComponent<engine::RectTransform>();
  hud->LevelProgressionBar = bar;

  // The milestone gauge at the right edge, filling upwards.
  Node* gauge = b.Rect(root, "MiniGameBar", {1.0f, 0.5f}, {1.0f, 0.5f}, {-40.0f, 60.0f}, {80.0f, 640.0f});
  // Anchor and pivot both sit at the middle of the right edge, so the gauge ends 40 inside the
  // screen. With its height of 640 and the offset of 60 it reaches from 260 below the screen's
  // middle to 380 above it.
  b.Box(gauge, SHADE, 40.0f);
  engine::Image* fill = b.Box(b.Stretched(gauge, "Fill"), GOLD, 40.0f);
  fill->Type = engine::ImageType::Filled;
  fill->FillMethod = engine::ImageFillMethod::Vertical;
  fill->FillOrigin = engine::Image::ORIGIN_BOTTOM;
  // The gauge starts empty; with a vertical fill from the bottom, a ratio of 0.25 covers the
  // lowest 160 of its 640.
  fill->SetFillAmount(0.0f);
  hud->MiniGameBarImage = fill;
  // The mini-game display on the gauge: the average and best marks with their
  // multipliers, the current fill with the coins it is worth, and the status.
  // Every label sits beside the gauge, left of it or above it.
  auto* display = gauge->AddComponent<MiniGameDisplay>();
  display->Vertical = true;
  // The display gets the gauge's own rect, the parent of the marks, so both share the same foot
  // and height.
  display->BarImageRectTransform = gauge->GetComponent<engine::RectTransform>();
  display->BarImage = fill;
  display->AverageColor = MONEY_GREEN;
  display->BestColor = GOLD;
  display->CurrentColor = OFF_RED;
  display->CurrentSprite = engine::UISprite::Rounded(6.0f);
  display->AverageSprite = engine::UISprite::Rounded(12.0f);
  display->BestSprite = engine::UISprite::Rounded(18.0f);
  auto marker = [&](const char* name, vec2 size) {
    // Anchored at the gauge's foot: the display moves it up by the fill ratio.
    return b.Rect(gauge, name, {0.5f, 0.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, size)->GetComponent<engine::RectTransform>();
  };
  // Hangs a label on the left edge of a mark, so it travels with the mark. Its pivot is on its
  // right side, which makes leftOf the gap between the mark and the end of the text.
  auto markLabel = [&](engine::RectTransform* mark, const char* name, const char* text, float leftOf, vec4 colour) {
    return b.Label(b.Rect(mark->GetNode(), name, {0.0f, 0.5f}, {1.0f, 0.5f}, {-leftOf, 0.0f}, {150.0f, 56.0f}), text,
                   44.0f, colour, true, engine::TextAlignment::MiddleRight);
  };
  display->Average = marker("Average", {110.0f, 10.0f});
  b.Box(display->Average->GetNode(), WHITE, 0.0f);
  display->AverageText = markLabel(display->Average, "AverageText", "x1.2", 12.0f, WHITE);
  display->Best = marker("Best", {110.0f, 10.0f});
  b.Box(display->Best->GetNode(), GOLD, 0.0f);
  display->BestText = markLabel(display->Best, "BestText", "x2", 12.0f, GOLD);
  // This mark has no image on its own node. The stick and the icon are children, and the icon is
  // created second so that it lies on top of the stick.
  display->Current = marker("Current", {80.0f, 60.0f});
  display->CurrentStickImage =
      b.Box(b.Centered(display->Current->GetNode(), "Stick", {0.5f, 0.5f}, {0.0f, 0.0f}, {96.0f, 8.0f}), OFF_RED, 0.0f);
  display->CurrentImage =
      b.Box(b.Centered(display->Current->GetNode(), "Icon", {0.5f, 0.5f}, {0.0f, 0.0f}, {36.0f, 36.0f}), WHITE, 6.0f);
  // Further left than the marks' labels, so the two never cover each other.
  display->CurrentText = markLabel(display->Current, "CurrentText", "0%", 180.0f, WHITE);
  // The pivot at the bottom right lets the text grow left and up, away from the screen edge. It
  // starts 90 above the gauge because the coin text below it, centred at 45 and 70 high, reaches
  // up to 80.
  display->StatusText = b.Label(b.Rect(gauge, "StatusText", {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 90.0f}, {460.0f, 56.0f}),
                                "UNDER AVERAGE", 44.0f, WHITE, true, engine::TextAlignment::MiddleRight);
  hud->MiniGameDisplay = display;
  hud->MiniGameBarText =
      b.Label(b.Centered(gauge, "MiniGameBarText", {0.5f, 0.0f}, {0.0f, -45.0f}, {200.0f, 70.0f}), "0%", 48.0f);
  hud->MiniGameStackedCoinText = b.Label(
      b.Centered(gauge, "MiniGameStackedCoinText", {0.5f, 1.0f}, {-40.0f, 45.0f}, {260.0f, 70.0f}), "$0", 48.0f, GOLD);

  // One guide per GuideTypes value; None is an empty node.
  Node* swipe = b.Centered(root, "SwipeGuide", {0.5f, 0.0f}, {0.0f, 520.0f}, {200.0f, 200.0f});
  b.Icon(swipe, ICON_HAND, WHITE);
  b.Icon(b.Centered(swipe, "Arrows", {0.5f, 1.0f}, {0.0f, 40.0f}, {260.0f, 90.0f}), ICON_ARROWS, WHITE);
  // Same place and size as the swipe guide, so the two cover each other when both are active;
  // neither is switched off here.
  Node* infinity = b.Centered(root, "InfinityGuide", {0.5f, 0.0f}, {0.0f, 520.0f}, {200.0f, 200.0f});
  b.Icon(infinity, ICON_REFRESH, WHITE);
  Node* none = b.Stretched(root, "NoneGuide");
  // The position in this list stands for the enum value, so swipe, infinity and none must stay at
  // 0, 1 and 2 unless the enum changes with them.
  hud->SwipeGuides = {swipe, infinity, none};

  Node* milestone = b.Centered(root, "MilestoneMessageBg", {0.5f, 0.5f}, {0.0f, 420.0f}, {820.0f, 170.0f});
  b.Box(milestone, SHADE, 40.0f);
  // The three results fill the same rect and would be drawn over each other, so each starts
  // inactive. To show one, both its node and the background node above it have to be active.
  auto result = [&](const char* name, const char* text, vec4 colour) {
    Node* n = b.Stretched(milestone, name);
    b.Label(n, text, 80.0f, colour);
    n->SetActive(false);
    return n;
  };
  hud->BelowAverage = result("BelowAverage", HudPanel::BELOW_AVERAGE_TEXT, WHITE);
  hud->OverAverage = result("OverAverage", HudPanel::OVER_AVERAGE_TEXT, MONEY_GREEN);
  hud->BestPerformance = result("BestPerformance", HudPanel::BEST_PERFORMANCE_TEXT, GOLD);
  milestone->SetActive(false);
  hud->MilestoneMessageBg = milestone;

  Node* high = b.Centered(root, "HighScoreMessageBg", {0.5f, 0.5f}, {0.0f, 250.0f}, {760.0f, 220.0f});
  b.Box(high, SHADE, 40.0f);
  b.Icon(b.Centered(high, "Trophy", {0.0f, 0.5f}, {100.0f, 0.0f}, {120.0f, 120.0f}), ICON_TROPHY, GOLD);
  // The title and the meter text are moved 50 to the right of the middle to leave room for the
  // trophy at the left end.
  b.Label(b.Centered(high, "Title", {0.5f, 1.0f}, {50.0f, -60.0f}, {560.0f, 80.0f}), "NEW HIGH SCORE", 64.0f, GOLD);
  hud->HighScoreMeterText =
      b.Label(b.Centered(high, "HighScoreMeterText", {0.5f, 0.0f}, {50.0f, 65.0f}, {560.0f, 90.0f}), "0m", 80.0f);
  high->SetActive(false);
  hud->HighScoreMessageBg = high;
}

// Builds the strip at the bottom edge that lies behind a banner.
void BuildBanner(Builder& b, BannerBackgroundPanel* banner) {
  Node* strip = b.Scene.CreateNode("BannerBg", banner->GetNode());
  auto* r = strip->AddComponent<engine::RectTransform>();
  // The anchors span the full width at the foot of the parent, so a width delta of 0 means exactly
  // as wide as the parent. PanelLayout::Rect uses a single anchor point and cannot express this.
  r->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
  // With the pivot on the bottom edge, a height set later grows upwards and the strip stays on the
  // edge.
  r->Pivot = {0.5f, 0.0f};
  // No height until a banner is shown: an empty strip would only cover the track.
  r->SizeDelta = {0.0f, 0.0f};
  banner->BannerBg = b.Box(strip, vec4(0.09f, 0.1f, 0.14f, 1.0f), 0.0f);
}

void BuildBroadcast(Builder& b, MessageBroadcastPanel* broadcast) {
  // A toast on a dark pill in the HUD's top band, under the level and coins,
  // where it covers neither the machine nor the track's labels.
  Node* toast = b.Centered(broadcast->GetNode(), "Toast", {0.5f, 1.0f}, {0.0f, -400.0f}, {620.0f, 110.0f});
  b.Box(toast, vec4(0.05f, 0.06f, 0.11f, 0.92f), 55.0f);
  // The text is a sibling of the pill, not its child, so both carry the same anchor and offset and
  // must be moved together. It is created second to be drawn on top, and is 20 narrower to keep 10
  // free on either side.
  Node* text = b.Centered(broadcast->GetNode(), "TextMessage", {0.5f, 1.0f}, {0.0f, -400.0f}, {600.0f, 110.0f});
  broadcast->TextMessage = b.Label(text, "", 56.0f, GOLD);
}

}  // namespace

// Expects to run once per canvas: each call creates a new canvas node and replaces the manager's
// panel table.
engine::Node* PanelBuilder::Build(engine::Scene& scene, UIManager& uiManager) {
  Builder b{scene};
  Node* canvasNode = scene.CreateNode(CANVAS_NAME);
  canvasNode->AddComponent<engine::Canvas>();
  // A panel's slot is the numeric value of its Panels entry, so the creation order below has no
  // effect on lookup. An entry for which no panel is built stays null.
  std::vector<UIPanel*> table(static_cast<std::size_t>(Panels::MAX), nullptr);

  // Creation order is drawing order: later panels cover earlier ones.
  BuildHud(b, b.Panel<HudPanel>(canvasNode, Panels::Hud, table));
  // The menu and the HUD both have a full-screen touch area; the menu comes second, so its area
  // lies over the HUD's.
  BuildMainMenu(b, b.Panel<MainMenuPanel>(canvasNode, Panels::MainMenu, table));
  UpgradeLayouts::BuildIncremental(b, b.Panel<IncrementalPanel>(canvasNode, Panels::Incremental, table));
  BoosterLayout::BuildBoosterPanel(b, b.Panel<BoosterPanel>(canvasNode, Panels::Booster, table));
  KeyLayouts::BuildKeyPanel(b, b.Panel<KeyPanel>(canvasNode, Panels::KeysPanel, table));
  BuildBanner(b, b.Panel<BannerBackgroundPanel>(canvasNode, Panels::Banner, table));
  UpgradeLayouts::BuildLevelEndIncremental(
      b, b.Panel<LevelEndIncrementalPanel>(canvasNode, Panels::LevelEndIncrementalPanel, table));
  OfferLayouts::BuildNewPipeOffer(b, b.Panel<NewPipeOfferPanel>(canvasNode, Panels::NewPipeOfferPanel, table));
  KeyLayouts::BuildKeyChestOffer(b, b.Panel<KeyChestOfferPanel>(canvasNode, Panels::KeyChestOfferPanel, table));
  // Has to come before the progress block below, which fetches this panel from its slot and is
  // left out if the slot is null. The cast there is unchecked and relies on this slot holding a
  // LevelFinishedPanel.
  LevelFinishedLayout::Build(b, b.Panel<LevelFinishedPanel>(canvasNode, Panels::Finish, table));
  // The new-machine progress block sits in the finished panel, over its reward.
  if (auto* finished = static_cast<LevelFinishedPanel*>(table[static_cast<std::size_t>(Panels::Finish)]))
    finished->NewMachineProgressUI = OfferLayouts::BuildNewMachineProgress(b, finished->GetNode());
  // Created after the finished panel, so this offer and the double press offer lie over it, while
  // the pipe and key chest offers lie beneath it.
  OfferLayouts::BuildNewMachineOffer(b, b.Panel<NewMachineOfferPanel>(canvasNode, Panels::NewMachineOfferPanel, table));
  OfferLayouts::BuildDoublePressOffer(
      b, b.Panel<DoublePressOfferPanel>(canvasNode, Panels::DoublePressOfferPanel, table));
  SecondaryLayouts::BuildNewItem(b, b.Panel<NewItemPanel>(canvasNode, Panels::NewItem, table));
  SecondaryLayouts::BuildRanking(b, b.Panel<RankingPanel>(canvasNode, Panels::Ranking, table));
  SecondaryLayouts::BuildTutorial(b, b.Panel<TutorialPanel>(canvasNode, Panels::Tutorial, table));
  SecondaryLayouts::BuildSettings(b, b.Panel<SettingsPanel>(canvasNode, Panels::Settings, table));
  // This layout also receives the canvas and the table. The loading and broadcast slots are still
  // null at this point, since those panels follow.
  CreativeLayout::Build(b, b.Panel<CreativePanel>(canvasNode, Panels::CreativePanel, table), canvasNode, table);
  SecondaryLayouts::BuildLoading(b, b.Panel<LoadingPanel>(canvasNode, Panels::Loading, table));
  // Stays last so that a message is readable even over the loading panel.
  BuildBroadcast(b, b.Panel<MessageBroadcastPanel>(canvasNode, Panels::MessageBroadccast, table));

  // The move empties the local table, so nothing may read it or add a panel after this. The
  // entries are plain pointers to components on the canvas nodes and are valid only as long as
  // those nodes are.
  uiManager.UIPanels = std::move(table);
  return canvasNode;
}
