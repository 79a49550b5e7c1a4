// The level finished panel: the reward and its breakdown, the claim arrow and
// its zones, Claim through a rewarded advertisement, No Thanks after its timer,
// Continue with the counting balance, the fail variant.
#include <gtest/gtest.h>

#include "core/Utilities.h"
#include "save/JsonConverter.h"
#include "services/AdsManager.h"
#include "tests/ui_upgrades/UpgradeGame.h"

namespace {
constexpr const char* CLAIM = "Finish/Success/ClaimMultiplier/ButtonClaim";
constexpr const char* NO_THANKS = "Finish/Success/ClaimMultiplier/ButtonNoThanks";
constexpr const char* CONTINUE = "Finish/Success/ButtonContinue";
constexpr const char* TOTAL = "Finish/Success/CoinCounter/CoinCount";
constexpr const char* ROWS = "Finish/Success/Rewards/";
}  // namespace

using LevelFinished = UpgradeGame;

TEST_F(LevelFinished, TheRewardAddsMachineMoneyMiniGameLevelEndAndIncome) {
  struct Case {
    const char* Name;
    bool Best;
    bool Average;
    int Reward;
    const char* LevelEndCoins;
    const char* IncomeCoins;
    const char* RewardText;
  };
  for (const Case& c : {Case{"plain", false, false, 1100, "+ $1K", "+ $100", "$1.1K"},
                        Case{"best mark", true, true, 2200, "+ $2K", "+ $200", "$2.2K"},
                        Case{"average mark", false, true, 1320, "+ $1.2K", "+ $120", "$1.3K"}}) {
    SCOPED_TRACE(c.Name);
    StartGame();
    FinishLevelWith(500.0f, 2.0f, [&] {
      if (c.Average) Gm->PlayerManager->OnMilestoneReachedAverage();
      if (c.Best) Gm->PlayerManager->OnMilestoneReachedBest();
    });
    EXPECT_TRUE(Shown(Panels::Finish));
    EXPECT_EQ(Finished()->GetInGameRewardedCoin(), c.Reward);
    EXPECT_EQ(Text(std::string(ROWS) + "LevelEndRow/Coins"), c.LevelEndCoins);
    EXPECT_EQ(Text(std::string(ROWS) + "LevelEndRow/Multiplier"), "x2.0");
    EXPECT_EQ(Text(std::string(ROWS) + "IncomeRow/Coins"), c.IncomeCoins);
    EXPECT_EQ(Text(std::string(ROWS) + "IncomeRow/Multiplier"), "x0.1");
    EXPECT_EQ(Text(std::string(ROWS) + "Reward/TextDiamondReward"), c.RewardText);
    // Nothing is paid before the player chooses.
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(Text(TOTAL), "$0");
    EndCase();
  }
}

TEST_F(LevelFinished, TheIncomeLevelRaisesTheIncomeRow) {
  StartGame();
  Gm->JsonConverter->PlayerData.IncrementalData[0].Level = 3;  // factor 1.3
  FinishLevelWith(1000.0f, 1.0f);
  EXPECT_EQ(Finished()->GetInGameRewardedCoin(), 1300);
  EXPECT_EQ(Text(std::string(ROWS) + "IncomeRow/Multiplier"), "x0.3");
  EXPECT_EQ(Text(std::string(ROWS) + "LevelEndRow/Multiplier"), "x1.0");
}

TEST_F(LevelFinished, EachZoneBoundBelongsToTheZoneAboveItAndOffersItsMultiple) {
  Set("IncIncomeStartValue", "1");  // no income bonus: the plain reward is the machine's 333
  Set("ClaimMultiplierValues", "2,2.5,5,3,2");
  StartGame();
  FinishLevelWith(333.0f, 1.0f);
  ASSERT_EQ(Claim()->AmountBeforeClaim(), 333);
  EXPECT_EQ(Text("Finish/Success/ClaimMultiplier/Zone1/Text"), "x2.5");
  EXPECT_EQ(Text("Finish/Success/ClaimMultiplier/Zone2/Text"), "x5");
  struct Case {
    float Angle;
    int Zone;
    int Offer;
  };
  for (const Case& c : {Case{20.0f, 0, 666}, Case{14.5f, 0, 666}, Case{14.49f, 1, 832}, Case{5.0f, 1, 832},
                        Case{4.99f, 2, 1665}, Case{-3.75f, 2, 1665}, Case{-3.76f, 3, 999}, Case{-13.75f, 3, 999},
                        Case{-13.76f, 4, 666}, Case{-20.0f, 4, 666}, Case{35.0f, 0, 666}, Case{350.0f, 3, 999}}) {
    SCOPED_TRACE(c.Angle);
    Claim()->MultiplierArrow->GetNode()->SetLocalEulerAngles({0.0f, 0.0f, c.Angle});
    Claim()->CheckArrowPosition();
    EXPECT_EQ(Claim()->LastMultiplierIndex(), c.Zone);
    EXPECT_EQ(Claim()->AmountToClaim(), c.Offer);
    EXPECT_EQ(Text("Finish/Success/ClaimMultiplier/TextClaimMultiplier"), Utilities::ToCoinString(c.Offer));
  }
}

TEST_F(LevelFinished, TheArrowRestsThenSwingsBetweenTheLimitsInRealTime) {
  StartGame();
  FinishLevelWith(500.0f, 2.0f);
  auto angle = [&] { return Utilities::ConvertToAngle180(Claim()->MultiplierArrow->GetNode()->LocalEulerAngles().z); };
  // Before the first step the offer is already this level's: upright is x5.
  EXPECT_EQ(Claim()->AmountToClaim(), 5500);
  Run(0.2f);
  EXPECT_NEAR(angle(), 0.0f, 0.01f);
  Run(0.4f);  // 0.6 s: the first turn has reached -20
  EXPECT_NEAR(angle(), -20.0f, 1.2f);
  EXPECT_EQ(Claim()->LastMultiplierIndex(), 4);
  Run(0.35f);  // 0.95 s: halfway up
  EXPECT_NEAR(angle(), 0.0f, 1.5f);
  EXPECT_EQ(Claim()->LastMultiplierIndex(), 2);
  // Half the time scale does not slow it: 0.35 s of real time later it is at +20.
  Scene->GetTime().TimeScale = 0.5f;
  Run(0.35f);
  EXPECT_NEAR(angle(), 20.0f, 1.5f);
  EXPECT_EQ(Claim()->LastMultiplierIndex(), 0);
  EXPECT_EQ(Claim()->AmountToClaim(), 2200);
  Scene->GetTime().TimeScale = 1.0f;
  Run(0.7f);  // and back down
  EXPECT_NEAR(angle(), -20.0f, 1.5f);
}

TEST_F(LevelFinished, ClaimPaysTheZonesMultipleAfterTheVideoAndReturnsToTheMenu) {
  StartGame();
  SetCoins(100);
  FinishLevelWith(500.0f, 2.0f);
  Run(1.5f);
  ASSERT_TRUE(Click(CLAIM));
  const int offer = Claim()->AmountToClaim();
  EXPECT_EQ(offer, static_cast<int>(Claim()->ZoneMultiplier(Claim()->LastMultiplierIndex()) * 1100.0f));
  EXPECT_FALSE(Claim()->IsArrowSwinging());
  EXPECT_TRUE(Shown(Panels::Finish));  // the video plays over the panel
  EXPECT_EQ(Coins(), 100);
  Run(3.0f);
  EXPECT_EQ(Coins(), 100 + offer);
  EXPECT_FALSE(Shown(Panels::Finish));
  EXPECT_TRUE(Shown(Panels::MainMenu));
  EXPECT_FALSE(Shown(Panels::Hud));
  // The claimed reward raised the upgrades' price factor to 2.
  EXPECT_EQ(Gm->AdsManager->GetRwdEffectLevel(RwdEffectType::IncrementalStartValue), 1);
  EXPECT_EQ(Text("Incremental/ButtonIncome/Price/CostText"), "$2K");
}

TEST_F(LevelFinished, ClaimWithNoAdvertisementReadyLeavesOnlyClaimTappable) {
  Set("Ads.RewardedFillRate", "0");
  StartGame();
  FinishLevelWith(500.0f, 2.0f);
  Run(4.5f);  // No Thanks has grown in
  ASSERT_TRUE(Click(CLAIM));
  EXPECT_EQ(Text("MessageBroadccast/TextMessage"), Kivra::Ads::AdsManager::ADS_NOT_READY_MESSAGE);
  EXPECT_TRUE(Shown(Panels::Finish));
  EXPECT_FALSE(Events->Click(NO_THANKS));
  const float stopped = Claim()->ArrowStopPos();
  Run(0.5f);
  EXPECT_FLOAT_EQ(Claim()->ArrowStopPos(), stopped);  // the arrow stays where Claim stopped it
  EXPECT_FALSE(Events->Click(NO_THANKS));
  // Claim can be tried again at once.
  ASSERT_TRUE(Click(CLAIM));
  EXPECT_EQ(Coins(), 0);
  EXPECT_TRUE(Shown(Panels::Finish));
  // No Thanks grows in again after its timer, so the level can still be left.
  Run(3.2f);
  ASSERT_TRUE(Click(NO_THANKS));
  EXPECT_EQ(Coins(), 1100);
  EXPECT_TRUE(Shown(Panels::MainMenu));
}

TEST_F(LevelFinished, NoThanksGrowsInAfterItsTimerAndPaysThePlainReward) {
  struct Case {
    const char* Timer;
    float Hidden;  // seconds after the block opened: still at scale 0
    float Growing;
    float Full;
  };
  for (const Case& c : {Case{"0", 0.98f, 1.5f, 2.05f}, Case{"2", 2.95f, 3.5f, 4.05f}}) {
    SCOPED_TRACE(c.Timer);
    Set("NoThanksTimer", c.Timer);
    StartGame();
    FinishLevelWith(500.0f, 2.0f);
    engine::Node* noThanks = Events->Find(NO_THANKS);
    Run(c.Hidden);
    EXPECT_FLOAT_EQ(noThanks->LocalScale().x, 0.0f);
    EXPECT_FALSE(Events->Click(NO_THANKS));
    Run(c.Growing - c.Hidden);
    EXPECT_GT(noThanks->LocalScale().x, 0.0f);
    EXPECT_LT(noThanks->LocalScale().x, 1.0f);
    Run(c.Full - c.Growing);
    EXPECT_FLOAT_EQ(noThanks->LocalScale().x, 1.0f);
    ASSERT_TRUE(Click(NO_THANKS));
    EXPECT_EQ(Coins(), 1100);
    EXPECT_FALSE(Shown(Panels::Finish));
    EXPECT_TRUE(Shown(Panels::MainMenu));
    EndCase();
  }
}

TEST_F(LevelFinished, WithoutTheClaimMultiplierTheRewardIsPaidAtOnceAndTheBalanceCountsUp) {
  Set("IsClaimMultiplierOn", "false");
  StartGame();
  SetCoins(200);
  FinishLevelWith(500.0f, 2.0f);
  EXPECT_EQ(Coins(), 1300);  // paid as the reward block opens
  EXPECT_FALSE(Events->Click(CLAIM));
  EXPECT_EQ(Text(TOTAL), "$200");
  Run(0.05f);
  EXPECT_EQ(Text(TOTAL), "$200");  // the 0.1 s pause
  Run(0.2f);
  EXPECT_NE(Events->Find("Finish")->Find("FlyingCoin"), nullptr);
  Run(0.75f);  // 1.0 s: counting
  EXPECT_NE(Text(TOTAL), "$200");
  EXPECT_NE(Text(TOTAL), "$1.3K");
  Run(0.5f);  // 1.5 s: not there yet
  EXPECT_NE(Text(TOTAL), "$1.3K");
  Run(0.5f);  // 2.0 s: 0.1 + 1.8 are over
  EXPECT_EQ(Text(TOTAL), "$1.3K");
  EXPECT_EQ(Events->Find("Finish")->Find("FlyingCoin"), nullptr);  // the coins landed and went

  ASSERT_TRUE(Click(CONTINUE));
  EXPECT_EQ(Coins(), 1300);  // paid once
  EXPECT_FALSE(Shown(Panels::Finish));
  EXPECT_TRUE(Shown(Panels::MainMenu));
}

TEST_F(LevelFinished, AFailedLevelShowsTheFailCanvasWithItsConsolationAndReplayGoesBack) {
  StartGame();
  ASSERT_TRUE(Click("MainMenu/ButtonPlay"));
  Gm->OnLevelFailed.Raise();
  Run(0.5f);
  EXPECT_FALSE(Shown(Panels::Finish));
  Run(0.6f);
  ASSERT_TRUE(Shown(Panels::Finish));
  EXPECT_TRUE(Finished()->IsShowingFail());
  EXPECT_FALSE(Events->Click(CONTINUE));
  EXPECT_FALSE(Events->Click(CLAIM));
  // The consolation coins of a failed level are paid by the reward manager; the panel shows them.
  EXPECT_EQ(Coins(), LevelFinishedPanel::FAIL_REWARD);
  EXPECT_EQ(Text("Finish/Fail/TextFailReward"), "+ $50");
  ASSERT_TRUE(Click("Finish/Fail/ButtonReplay"));
  EXPECT_EQ(Coins(), LevelFinishedPanel::FAIL_REWARD);
  EXPECT_TRUE(Shown(Panels::MainMenu));
  EXPECT_EQ(Gm->LevelManager->CurrentLevelNumber, 1);
}
