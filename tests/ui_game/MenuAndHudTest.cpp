// The main menu's and the HUD's own behaviour: the coin pulse, the settings bar,
// the click sound, the mini-game gauge, the messages, the guide, the banner strip.
#include <gtest/gtest.h>

#include "platform/tween/TweenManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Toggle.h"
#include "save/PlayerManager.h"
#include "services/AdsManager.h"
#include "services/SoundManager.h"
#include "services/VibrationsManager.h"
#include "tests/ui_game/PanelGame.h"
#include "ui/BannerBackgroundPanel.h"
#include "ui/HudPanel.h"
#include "ui/LevelProgressionBar.h"
#include "ui/MainMenuPanel.h"
#include "ui/SettingsBar.h"

using MenuAndHud = PanelGame;

namespace {
// Brings angles above half a turn into the negative range, so a stored 270 compares as -90.
float ZAngle(const engine::Node* n) {
  float z = n->LocalEulerAngles().z;
  return z > 180.0f ? z - 360.0f : z;
}
}  // namespace

TEST_F(MenuAndHud, ASecondCoinChangeRestartsThePulseFromScaleOne) {
  Start(GameMechanics::Tap);
  engine::Node* coins = Find("MainMenu/CoinCounter/CoinCount");
  Gm->PlayerManager->CoinCountUpdated(1250);
  EXPECT_EQ(Events->GetText("MainMenu/CoinCounter/CoinCount"), "$1.3K");
  Run(0.1f);
  // The restart means something only if the first pulse is visibly under way, so the test stops
  // here if it is not.
  ASSERT_GT(coins->LocalScale().x, 1.05f);
  // The label does not take on the 10 passed here: the text stays at $1.3K, and what the second
  // event changes is the pulse.
  Gm->PlayerManager->CoinCountUpdated(10);
  // The running pulse is killed and the new one starts from rest.
  EXPECT_FLOAT_EQ(coins->LocalScale().x, 1.0f);
  EXPECT_EQ(Events->GetText("MainMenu/CoinCounter/CoinCount"), "$1.3K");
  Run(0.1f);
  EXPECT_GT(coins->LocalScale().x, 1.05f);
  Run(0.5f);
  EXPECT_FLOAT_EQ(coins->LocalScale().x, 1.0f);
}

TEST_F(MenuAndHud, TheSettingsBarFoldsItselfAwayAndTheIconKeepsItsTurn) {
  Start(GameMechanics::Tap);
  auto* menu = dynamic_cast<MainMenuPanel*>(Panel(Panels::MainMenu));
  engine::Node* bar = menu->SettingsBar->GetNode();
  engine::Node* icon = Find("MainMenu/ButtonSettings/Icon");
  // The bar starts folded, which is a scale of zero.
  EXPECT_FLOAT_EQ(bar->LocalScale().x, 0.0f);

  ASSERT_TRUE(Events->Click("MainMenu/ButtonSettings"));
  EXPECT_TRUE(menu->SettingsBar->isOn);
  Run(0.3f);
  EXPECT_FLOAT_EQ(bar->LocalScale().x, 1.0f);
  EXPECT_NEAR(ZAngle(icon), -90.0f, 0.01f);

  // A toggle click starts the 5 seconds over.
  Run(3.0f);
  ASSERT_TRUE(Events->Click("MainMenu/SettingsBar/ToggleMusic"));
  // That is 4.5 s after the toggle click but 7.8 s after the bar was opened, so a timer that had
  // not started over would have folded it. The 0.6 s that follow bring it to 5.1 s, past the
  // limit.
  Run(4.5f);
  EXPECT_TRUE(menu->SettingsBar->isOn);
  Run(0.6f);
  EXPECT_FALSE(menu->SettingsBar->isOn);
  Run(0.3f);
  EXPECT_FLOAT_EQ(bar->LocalScale().x, 0.0f);
  // Folding by the timer leaves the icon turned; only a click on the settings button turns it
  // back.
  EXPECT_NEAR(ZAngle(icon), -90.0f, 0.01f);

  // Folded, the next click unfolds it and turns the icon to -90 again.
  ASSERT_TRUE(Events->Click("MainMenu/ButtonSettings"));
  EXPECT_TRUE(menu->SettingsBar->isOn);
  Run(0.3f);
  // The turn goes to a fixed angle. A turn relative to the icon's present angle would have ended
  // at half a circle.
  EXPECT_NEAR(ZAngle(icon), -90.0f, 0.01f);
  ASSERT_TRUE(Events->Click("MainMenu/ButtonSettings"));
  EXPECT_FALSE(menu->SettingsBar->isOn);
  // Folding by hand also stops the timer, so no automatic fold is left to come later.
  EXPECT_FALSE(menu->SettingsBar->IsAutoHideRunning());
  Run(0.3f);
  EXPECT_NEAR(ZAngle(icon), 0.0f, 0.01f);
  EXPECT_FLOAT_EQ(bar->LocalScale().x, 0.0f);
}

TEST_F(MenuAndHud, TheSoundToggleClicksWithTheSoundStateAsItWas) {
  Start(GameMechanics::Tap);
  ASSERT_TRUE(Gm->SoundManager->IsSoundOn);
  // The toggles sit inside the settings bar, so it is opened and given 0.3 s to reach full scale
  // before they are clicked.
  ASSERT_TRUE(Events->Click("MainMenu/ButtonSettings"));
  Run(0.3f);
  engine::Node* toggle = Find("MainMenu/SettingsBar/ToggleSound");
  engine::Node* offMark = Find("MainMenu/SettingsBar/ToggleSound/Off");
  EXPECT_TRUE(toggle->GetComponent<engine::Toggle>()->IsOn());
  // The off mark is shown and hidden through its Image component, not by activating the node.
  EXPECT_FALSE(offMark->GetComponent<engine::Image>()->Enabled());

  // Turning it off still plays this click.
  std::size_t plays = Output.TotalPlays();
  ASSERT_TRUE(Events->Click(toggle));
  // Counted against the total taken just before the click, because opening the bar may already
  // have played sounds.
  EXPECT_EQ(Output.TotalPlays(), plays + 1);
  EXPECT_FALSE(Gm->SoundManager->IsSoundOn);
  // The default of -1 is neither saved state, so a 0 here proves that off was really written.
  EXPECT_EQ(engine::KeyValueStore::Instance().GetInt("SoundState", -1), 0);
  EXPECT_TRUE(offMark->GetComponent<engine::Image>()->Enabled());

  // Turning it on clicks with the sound still off: nothing is heard.
  plays = Output.TotalPlays();
  ASSERT_TRUE(Events->Click(toggle));
  EXPECT_EQ(Output.TotalPlays(), plays);
  EXPECT_TRUE(Gm->SoundManager->IsSoundOn);
  EXPECT_EQ(engine::KeyValueStore::Instance().GetInt("SoundState", -1), 1);
  EXPECT_FALSE(offMark->GetComponent<engine::Image>()->Enabled());
}

TEST_F(MenuAndHud, TheVibrationToggleSavesAndTheBarShowsTheSavedStatesWhenUnfolded) {
  Start(GameMechanics::Tap);
  ASSERT_TRUE(Events->Click("MainMenu/ButtonSettings"));
  Run(0.3f);
  ASSERT_TRUE(Events->Click("MainMenu/SettingsBar/ToggleVibration"));
  EXPECT_FALSE(Gm->VibrationsManager->IsVibrationOn);
  EXPECT_EQ(engine::KeyValueStore::Instance().GetInt("VibrationState", -1), 0);
  ASSERT_TRUE(Events->Click("MainMenu/SettingsBar/ToggleMusic"));
  EXPECT_FALSE(Find("MainMenu/SettingsBar/ToggleMusic")->GetComponent<engine::Toggle>()->IsOn());
  // This click folds the bar and the one after the wait unfolds it. The toggles are refreshed at
  // the unfolding, so the checks need no further frame: vibration reads its saved off.
  ASSERT_TRUE(Events->Click("MainMenu/ButtonSettings"));
  Run(0.3f);
  ASSERT_TRUE(Events->Click("MainMenu/ButtonSettings"));
  EXPECT_FALSE(Find("MainMenu/SettingsBar/ToggleVibration")->GetComponent<engine::Toggle>()->IsOn());
  EXPECT_TRUE(Find("MainMenu/SettingsBar/ToggleVibration/Off")->GetComponent<engine::Image>()->Enabled());
  // There is no music state: it reads on again.
  EXPECT_TRUE(Find("MainMenu/SettingsBar/ToggleMusic")->GetComponent<engine::Toggle>()->IsOn());
  EXPECT_FALSE(Find("MainMenu/SettingsBar/ToggleMusic/Off")->GetComponent<engine::Image>()->Enabled());
}

TEST_F(MenuAndHud, TheHighScoreMessageReadsTwelveMetresAStepAndGoesAway) {
  Start(GameMechanics::Tap);
  auto* hud = dynamic_cast<HudPanel*>(Panel(Panels::Hud));
  hud->ShowNewHighScoreMessage(3);
  EXPECT_EQ(hud->HighScoreMeterText->GetText(), "36m");
  EXPECT_TRUE(hud->HighScoreMessageBg->ActiveSelf());
  Run(0.5f);
  EXPECT_FLOAT_EQ(hud->HighScoreMessageBg->LocalScale().x, 1.0f);
  // By now 2.1 s have passed in all; the message was at full size after 0.5 s and has to be gone
  // again.
  Run(1.6f);
  EXPECT_FALSE(hud->HighScoreMessageBg->ActiveSelf());
}

TEST_F(MenuAndHud, TheMilestoneMessageShowsTheTextOfTheStatusOnly) {
  Start(GameMechanics::Tap);
  auto* hud = dynamic_cast<HudPanel*>(Panel(Panels::Hud));
  struct Case {
    MilestoneStatus Status;
    engine::Node* Shown;
  };
  for (const Case& c :
       {Case{MilestoneStatus::BelowAverage, hud->BelowAverage}, Case{MilestoneStatus::OverAverage, hud->OverAverage},
        Case{MilestoneStatus::BestPerformance, hud->BestPerformance}}) {
    SCOPED_TRACE(ToString(c.Status));
    hud->ShowMilestoneMessage(c.Status);
    // All three texts are checked for each status. The same HUD serves every case, so a text left
    // on by the previous one would show up here.
    for (engine::Node* n : {hud->BelowAverage, hud->OverAverage, hud->BestPerformance})
      EXPECT_EQ(n->ActiveSelf(), n == c.Shown) << n->Name();
    EXPECT_TRUE(hud->MilestoneMessageBg->ActiveSelf());
    Run(2.1f);
    EXPECT_FALSE(hud->MilestoneMessageBg->ActiveSelf());
  }
}

TEST_F(MenuAndHud, TheStackedCoinsShowInFullDigitsAndPulseOnlyTheFirstTime) {
  Start(GameMechanics::Tap);
  auto* hud = dynamic_cast<HudPanel*>(Panel(Panels::Hud));
  engine::Node* label = hud->MiniGameStackedCoinText->GetNode();
  // The gauge takes the fraction, the bar text is shown as given, and the coins keep all their
  // digits, where the menu's counter shortens to the $1.3K form.
  hud->UpdateMiniGameDisplay(0.42f, "42%", 1250);
  EXPECT_EQ(hud->MiniGameStackedCoinText->GetText(), "$1250");
  EXPECT_EQ(hud->MiniGameBarText->GetText(), "42%");
  EXPECT_FLOAT_EQ(hud->MiniGameBarImage->FillAmount(), 0.42f);
  Run(0.15f);
  // The pulse is near its peak of 1.3 at 0.15 s and is back at 1 by 0.45 s.
  EXPECT_NEAR(label->LocalScale().x, 1.3f, 0.01f);
  Run(0.3f);
  EXPECT_FLOAT_EQ(label->LocalScale().x, 1.0f);
  hud->UpdateMiniGameDisplay(0.9f, "90%", 1000000);
  EXPECT_EQ(hud->MiniGameStackedCoinText->GetText(), "$1000000");
  // Asks for a running tween instead of the scale, because a pulse begun by this call would not
  // have moved the label yet. The text changes all the same.
  EXPECT_FALSE(engine::TweenManager::Of(label).IsTweening(label));
}

TEST_F(MenuAndHud, TheHudShowsTheGuideOfItsTypeAndTheFirstTouchClosesIt) {
  Start(GameMechanics::Tap);
  auto* hud = dynamic_cast<HudPanel*>(Panel(Panels::Hud));
  // The expectations below rest on this default: with no guide type set, the entry at index 2 is
  // the one shown.
  ASSERT_EQ(hud->GuideType, GuideTypes::None);
  ASSERT_TRUE(Events->Click("MainMenu/ButtonPlay"));
  EXPECT_FALSE(hud->SwipeGuides[0]->ActiveSelf());
  EXPECT_FALSE(hud->SwipeGuides[1]->ActiveSelf());
  EXPECT_TRUE(hud->SwipeGuides[2]->ActiveSelf());  // the empty guide

  hud->GuideType = GuideTypes::Swipe;
  // The guide is chosen when the panel is shown, so a changed type needs another ShowPanel, which
  // also switches the earlier guide off.
  hud->ShowPanel();
  EXPECT_TRUE(hud->SwipeGuides[0]->ActiveSelf());
  EXPECT_FALSE(hud->SwipeGuides[2]->ActiveSelf());
  // A short drag of 60 pixels in three steps; the touch closes the guide with no further call to
  // the HUD.
  Events->SimulateDrag({540.0f, 800.0f}, {600.0f, 800.0f}, 3);
  EXPECT_FALSE(hud->SwipeGuides[0]->ActiveSelf());
}

TEST_F(MenuAndHud, TheProgressionBarKeepsItsEndCapsAndTheHandleRidesBetweenThem) {
  Start(GameMechanics::Tap);
  auto* hud = dynamic_cast<HudPanel*>(Panel(Panels::Hud));
  LevelProgressionBar* bar = hud->LevelProgressionBar;
  struct Case {
    float Value, Fill, HandleX;
  };
  // The three points lie on straight lines: the fill is 0.145 + 0.71 * value and the handle's x is
  // -140 + 280 * value. An empty bar therefore still fills 0.145, and a full one stops at 0.855.
  for (const Case& c : {Case{0.0f, 0.145f, -140.0f}, Case{1.0f, 0.855f, 140.0f}, Case{0.5f, 0.5f, 0.0f}}) {
    bar->FillAmount(c.Value);
    EXPECT_NEAR(bar->BarImage->FillAmount(), c.Fill, 1e-6f);
    EXPECT_NEAR(bar->Handle->GetNode()->LocalPosition().x, c.HandleX, 1e-4f);
  }
}

TEST_F(MenuAndHud, TheBannerStripTakesTheBannersHeightInCanvasUnits) {
  Start(GameMechanics::Tap);
  auto* banner = dynamic_cast<BannerBackgroundPanel*>(Panel(Panels::Banner));
  Events->SetScreenSize({540.0f, 960.0f});  // half the reference: 2 canvas units a pixel
  // The new screen size gets a frame before the width is read, so the comparison at the end sees
  // only what the banner events change.
  Run(FRAME);
  const float width = banner->BannerBg->GetRectTransform()->Width();
  // Hiding first makes the later show a real change of state.
  Gm->AdsManager->OnBannerHided.Raise();
  EXPECT_FALSE(banner->IsShown());
  // The event carries the height in pixels: 100 pixels at 2 units each make the strip 200 units
  // high, while its width must stay as it was.
  Gm->AdsManager->OnBannerShowed.Raise(100.0f);
  EXPECT_TRUE(banner->IsShown());
  EXPECT_FLOAT_EQ(banner->BannerBg->GetRectTransform()->Height(), 200.0f);
  EXPECT_FLOAT_EQ(banner->BannerBg->GetRectTransform()->Width(), width);
}
