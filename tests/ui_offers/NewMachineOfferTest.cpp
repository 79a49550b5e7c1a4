// The new-machine progress over levels, the new machine offer's labels, its
// claim and decline, and an offer left open when the game stopped.
#include <gtest/gtest.h>

#include "config/RemoteConfigManager.h"
#include "level/LevelManager.h"
#include "machine/Machine.h"
#include "platform/ui/Image.h"
#include "runner/Player.h"
#include "save/PlayerManager.h"
#include "services/AdsManager.h"
#include "tests/ui_offers/OfferGame.h"
#include "ui/LevelFinishedPanel.h"
#include "ui/NewMachineOfferPanel.h"
#include "ui/NewMachineProgressUI.h"

namespace {
constexpr const char* CLAIM = "NewMachineOfferPanel/ButtonClaim";
constexpr const char* NO_THANKS = "NewMachineOfferPanel/ButtonNoThanks";
}  // namespace

class NewMachineOffer : public OfferGame {
 protected:
  LevelFinishedPanel* Finished() { return dynamic_cast<LevelFinishedPanel*>(Panel(Panels::Finish)); }
  NewMachineProgressUI* Progress() { return Finished()->NewMachineProgressUI; }
  Machine* PlayerMachine() { return Gm->PlayerManager->CurrentPlayer->Machine; }
  // The level finished panel's steps for the level just completed, played out.
  void FinishLevel(int level) {
    Gm->LevelManager->CurrentLevelNumber = level;
    Finished()->ShowLevelEndSteps();
  }
};

TEST_F(NewMachineOffer, TheBarFillsAFifthALevelAndTheOfferOpensOnTheTargetLevel) {
  engine::RemoteConfigStore::Instance().Set("IsClaimMultiplierOn", "false");
  Start(GameMechanics::Tap);
  ASSERT_NE(Progress(), nullptr);
  const char* percent[] = {"20%", "40%", "60%", "80%", "100%"};
  for (int level = 1; level <= 5; ++level) {
    SCOPED_TRACE(level);
    ASSERT_TRUE(Progress()->CanShowMachineProgress());
    const float before = Data().MachineOfferLastFillRatio;
    FinishLevel(level);
    EXPECT_EQ(Events->GetText("Finish/NewMachineProgress/RatioText"), percent[level - 1]);
    EXPECT_TRUE(Visible("Finish/NewMachineProgress"));
    // The picture fills from the saved ratio, then the block shrinks away.
    Run(0.5f);
    const float fill = Progress()->ProgressImage->FillAmount();
    EXPECT_GT(fill, before);
    EXPECT_LT(fill, 0.2f * static_cast<float>(level));
    Run(2.1f);
    EXPECT_EQ(Shown(Panels::NewMachineOfferPanel), level == 5);
    // The reward comes only once the bar has finished, and not while the offer is open.
    EXPECT_EQ(Finished()->IsRewardPaid(), level < 5);
    if (level < 5) {
      EXPECT_NEAR(Data().MachineOfferLastFillRatio, 0.2f * static_cast<float>(level), 1e-5f);
      Panel(Panels::Finish)->HidePanel();
    }
  }
  // Showing the offer starts the next target from an empty bar.
  EXPECT_EQ(Data().MachineUpgradeOfferLevel, 1);
  EXPECT_FLOAT_EQ(Data().MachineOfferLastFillRatio, 0.0f);
  EXPECT_TRUE(Data().MachineOfferShown);
  EXPECT_EQ(EventCount("new_machine_offer_shown"), 1);
  EXPECT_EQ(Events->GetText("NewMachineOfferPanel/RatioText"), "100%");
}

TEST_F(NewMachineOffer, TheRatioClampsPastTheTargetLevelAndNeverGoesBelowZero) {
  Start(GameMechanics::Tap);
  struct Case {
    float Saved;
    int Level;  // the first target is level 5
    float Ratio;
  };
  for (const Case& c : {Case{0.0f, 1, 0.2f}, Case{0.8f, 5, 1.0f},
                        // one past the target: 0.5 / 0 is infinite, the bar is full at once
                        Case{0.5f, 6, 1.0f},
                        // two or more past: the bar shrinks, down to 0 at most
                        Case{0.6f, 7, 0.2f}, Case{0.2f, 8, 0.0f}}) {
    SCOPED_TRACE(c.Level);
    Data().MachineOfferLastFillRatio = c.Saved;
    Gm->LevelManager->CurrentLevelNumber = c.Level;
    EXPECT_NEAR(Progress()->CalculateRatio(), c.Ratio, 1e-6f);
  }
  // Past the last target level there is no bar at all.
  Gm->LevelManager->CurrentLevelNumber = Gm->RemoteConfigManager->GetNewMachineOfferLevels().back() + 1;
  EXPECT_TRUE(Progress()->IsAllMachineLevelShowed());
  EXPECT_FALSE(Progress()->CanShowMachineProgress());
  // Nor once every machine was taken.
  Gm->LevelManager->CurrentLevelNumber = 1;
  Data().MachineUpgradeLevel = static_cast<int>(PlayerMachine()->DefaultMachineMeshes.size()) - 1;
  EXPECT_FALSE(Progress()->CanShowMachineProgress());
}

TEST_F(NewMachineOffer, TheLabelsShowThePressRateAndTheRowsTheMachineBrings) {
  struct Case {
    const char* PressRateRatio;
    int UpgradeLevel;
    int LengthLevel;
    bool RateShown;
    const char* Rate;
    bool PartShown;
    const char* Part;
  };
  const Case cases[] = {
      {"0.05", 0, 1, true, "<color=#FF0000>+0%</color> >> <color=#91D91E>+5%</color>", false, ""},
      // entry 2 of the default part list brings one more row
      {"0.05", 2, 3, true, "<color=#FF0000>+10%</color> >> <color=#91D91E>+15%</color>", true,
       "<color=#FF0000>+3</color> >> <color=#91D91E>+4</color>"},
      {"0", 2, 3, false, "", true, "<color=#FF0000>+3</color> >> <color=#91D91E>+4</color>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.UpgradeLevel);
    engine::RemoteConfigStore::Instance().Set("NewMachinePressRateRatio", c.PressRateRatio);
    Start(GameMechanics::Tap);
    Data().MachineUpgradeLevel = c.UpgradeLevel;
    Data().MachineLengthLevel = c.LengthLevel;
    Panel(Panels::NewMachineOfferPanel)->ShowPanel();
    EXPECT_EQ(Visible("NewMachineOfferPanel/RateChange"), c.RateShown);
    if (c.RateShown) {
      EXPECT_EQ(Events->GetText("NewMachineOfferPanel/RateChange/Value"), c.Rate);
    }
    EXPECT_EQ(Visible("NewMachineOfferPanel/PartChange"), c.PartShown);
    if (c.PartShown) {
      EXPECT_EQ(Events->GetText("NewMachineOfferPanel/PartChange/Value"), c.Part);
    }
    Scene.reset();
  }
}

TEST_F(NewMachineOffer, ClaimTakesTheNextMachineAfterTheAdvertisementAndTheRewardFollows) {
  engine::RemoteConfigStore::Instance().Set("IsClaimMultiplierOn", "false");
  Start(GameMechanics::Tap);
  Run(0.5f);  // the first rewarded video loads
  Data().MachineOfferLastFillRatio = 0.8f;
  FinishLevel(5);
  Run(2.6f);
  ASSERT_TRUE(Shown(Panels::NewMachineOfferPanel));
  const int gate = Gm->AdsManager->GetRwdEffectLevel(RwdEffectType::Gate);
  const int milestone = Gm->AdsManager->GetRwdEffectLevel(RwdEffectType::Milestone);
  Press(CLAIM);
  // Nothing is given before the advertisement was watched.
  EXPECT_EQ(Data().MachineUpgradeLevel, 0);
  EXPECT_TRUE(Shown(Panels::NewMachineOfferPanel));
  Run(1.5f);
  EXPECT_EQ(Data().MachineUpgradeLevel, 1);
  EXPECT_EQ(Data().ActiveMachineOrder, 1);
  EXPECT_FALSE(Data().MachineOfferShown);
  EXPECT_EQ(Data().LastShownMachineNumber, 1);
  EXPECT_EQ(Gm->AdsManager->GetRwdEffectLevel(RwdEffectType::Gate), gate + 1);
  EXPECT_EQ(Gm->AdsManager->GetRwdEffectLevel(RwdEffectType::Milestone), milestone + 1);
  EXPECT_TRUE(Gm->AdsManager->GetIsGateBaseBoostActive());
  EXPECT_EQ(EventCount("new_machine_offer_claimed"), 1);
  EXPECT_FALSE(Shown(Panels::NewMachineOfferPanel));
  EXPECT_TRUE(Finished()->IsRewardPaid());
}

TEST_F(NewMachineOffer, NoThanksGrowsInAfterItsTimerAndRefusesTheMachine) {
  engine::RemoteConfigStore::Instance().Set("NoThanksTimer", "1");
  Start(GameMechanics::Tap);
  Panel(Panels::NewMachineOfferPanel)->ShowPanel();
  Run(0.9f);
  EXPECT_FALSE(Events->Click(NO_THANKS));  // still scaled to nothing
  Run(1.2f);
  Press(NO_THANKS);
  EXPECT_FALSE(Shown(Panels::NewMachineOfferPanel));
  EXPECT_EQ(Data().MachineUpgradeLevel, 0);
  EXPECT_FALSE(Data().MachineOfferShown);
  // The refused machine comes round again later; the next one is offered first.
  EXPECT_EQ(Data().LastShownMachineNumber, 1);
  EXPECT_EQ(EventCount("new_machine_offer_no_thanks_tapped"), 1);
}

TEST_F(NewMachineOffer, WithoutAReadyAdvertisementClaimSaysSoAndTheOfferStays) {
  engine::RemoteConfigStore::Instance().Set("Ads.RewardedFillRate", "0");
  Start(GameMechanics::Tap);
  Run(0.5f);
  Panel(Panels::NewMachineOfferPanel)->ShowPanel();
  Press(CLAIM);
  Run(0.1f);
  EXPECT_EQ(Events->GetText("MessageBroadccast/TextMessage"), "Ads not ready...");
  EXPECT_TRUE(Shown(Panels::NewMachineOfferPanel));
  EXPECT_EQ(Data().MachineUpgradeLevel, 0);
  EXPECT_TRUE(Events->Click(CLAIM));  // Claim can be tried again
}

TEST_F(NewMachineOffer, AnOfferOpenWhenTheGameStoppedCountsAsRefusedOnTheNextStart) {
  Start(GameMechanics::Tap);
  Data().MachineOfferLastFillRatio = 0.8f;
  FinishLevel(5);
  Run(2.6f);
  ASSERT_TRUE(Data().MachineOfferShown);
  ASSERT_EQ(Data().LastShownMachineNumber, 0);
  Scene.reset();  // the game stops with the offer open

  Start(GameMechanics::Tap);
  EXPECT_FALSE(Data().MachineOfferShown);
  EXPECT_FLOAT_EQ(Data().MachineOfferLastFillRatio, 0.0f);
  EXPECT_EQ(Data().MachineUpgradeLevel, 0);
  EXPECT_EQ(Data().LastShownMachineNumber, 1);
  // The next target is level 10: the bar starts again from empty.
  EXPECT_EQ(Data().MachineUpgradeOfferLevel, 1);
}
