// The upgrade panels: labels, prices, the rewarded twin, "MAX", purchases by
// click with coins and with a rewarded advertisement, and when the level-end
// panel may open.
#include <gtest/gtest.h>

#include "save/JsonConverter.h"
#include "services/AdsManager.h"
#include "tests/ui_upgrades/UpgradeGame.h"
#include "ui/IncrementalButton.h"
#include "ui/IncrementalPanel.h"
#include "ui/LevelEndIncrementalButton.h"
#include "ui/LevelEndIncrementalPanel.h"

namespace {
// The income card is itself the button that buys with coins. The rewarded twin is its child, so
// the two are found and clicked by separate paths.
constexpr const char* INCOME = "Incremental/ButtonIncome";
constexpr const char* INCOME_RW = "Incremental/ButtonIncome/ButtonRewarded";
}  // namespace

using UpgradePanel = UpgradeGame;

// Nothing has been saved or bought yet, so the cards show level 1 with the first prices, and the
// effect text pairs the present value in red with the next level's in green.
TEST_F(UpgradePanel, CardsShowNameLevelPriceAndEffectOfTheirUpgrade) {
  StartGame();
  struct Case {
    const char* Card;
    const char* Name;
    const char* Price;
    const char* Effect;
  };
  for (const Case& c : {
           Case{"ButtonIncome", "Income", "$1K", "<color=#FF0000>x1.1</color> >> <color=#91D91E>x1.2</color>"},
           Case{"ButtonPressCount", "Press Count", "$1.2K", "<color=#FF0000>$1</color> >> <color=#91D91E>$2</color>"},
           Case{"ButtonStartingMoney", "Starting Money", "$600",
                "<color=#FF0000>$0</color> >> <color=#91D91E>$300</color>"},
       }) {
    SCOPED_TRACE(c.Card);
    const std::string card = std::string("Incremental/") + c.Card;
    EXPECT_EQ(Text(card + "/NameText"), c.Name);
    EXPECT_EQ(Text(card + "/LevelText"), "Lv.1");
    EXPECT_EQ(Text(card + "/Price/CostText"), c.Price);
    EXPECT_EQ(Text(card + "/EffectText"), c.Effect);
  }
}

// The first income level costs 1000, so 999 and 1000 coins sit on either side of the switch. With
// the rewarded option off and too few coins, neither button works: the twin is hidden and the coin
// click is refused.
TEST_F(UpgradePanel, TheRewardedTwinStandsInExactlyWhileThePriceCannotBePaid) {
  struct Case {
    int Coins;
    bool RewardedOn;
    bool CoinButton;
    bool Twin;
  };
  for (const Case& c : {Case{999, true, false, true}, Case{1000, true, true, false}, Case{999, false, false, false},
                        Case{0, true, false, true}}) {
    SCOPED_TRACE(testing::Message() << c.Coins << " coins, rewarded " << c.RewardedOn);
    // Settings are read at start-up, so this has to come before StartGame.
    Set("IsIncIncomeRwOn", c.RewardedOn ? "true" : "false");
    StartGame();
    SetCoins(c.Coins);
    // The twin is checked before the click, because a successful purchase spends the coins and
    // changes which button should stand there.
    EXPECT_EQ(Events->Find(INCOME_RW)->ActiveSelf(), c.Twin);
    EXPECT_EQ(static_cast<bool>(Events->Click(INCOME)), c.CoinButton);
    EXPECT_EQ(Coins(), c.CoinButton ? c.Coins - 1000 : c.Coins);
    EndCase();
  }
}

// Follows one balance through four purchases: 5000 - 1000 = 4000, then - 1790 = 2210, then - 1200
// - 600 = 410. The labels round to one decimal, so the exact prices are proved by the coins that
// remain.
TEST_F(UpgradePanel, BuyingWithCoinsRaisesTheLevelAndThePriceAndSavesIt) {
  StartGame();
  SetCoins(5000);
  ASSERT_TRUE(Click(INCOME));
  EXPECT_EQ(Coins(), 4000);
  EXPECT_EQ(Gm->JsonConverter->PlayerData.IncrementalData[0].Level, 2);
  EXPECT_EQ(Text("Incremental/ButtonIncome/LevelText"), "Lv.2");
  EXPECT_EQ(Text("Incremental/ButtonIncome/Price/CostText"), "$1.8K");  // 1790
  ASSERT_TRUE(Click(INCOME));
  EXPECT_EQ(Coins(), 4000 - 1790);
  EXPECT_EQ(Text("Incremental/ButtonIncome/Price/CostText"), "$2.9K");  // 2870
  // 2210 coins left: the press count (1200) still sells, then the starting money (600) does too.
  ASSERT_TRUE(Click("Incremental/ButtonPressCount"));
  ASSERT_TRUE(Click("Incremental/ButtonStartingMoney"));
  EXPECT_EQ(Coins(), 2210 - 1200 - 600);
  // Starting money takes effect at once: the level 2 amount of 300 is already in the machine
  // before a run begins.
  EXPECT_FLOAT_EQ(PlayerMachine()->TotalMoney, 300.0f);
  EXPECT_FALSE(Events->Click("Incremental/ButtonPressCount"));  // 2320 > 410
  EXPECT_TRUE(Events->Find("Incremental/ButtonPressCount/ButtonRewarded")->ActiveSelf());
}

// The balance is zero from the start, so the twin is showing without any setup. The level must
// rise only when the video ends, and no coins may change hands.
TEST_F(UpgradePanel, TheRewardedTwinBuysTheLevelForAnAdvertisementAndRaisesLaterPrices) {
  StartGame();
  ASSERT_TRUE(Events->Find(INCOME_RW)->ActiveSelf());
  ASSERT_TRUE(Click(INCOME_RW));
  EXPECT_EQ(Gm->JsonConverter->PlayerData.IncrementalData[0].Level, 1);  // the video is still playing
  // Three seconds outlast the two-second video set in SetUp.
  Run(3.0f);
  EXPECT_EQ(Gm->JsonConverter->PlayerData.IncrementalData[0].Level, 2);
  EXPECT_EQ(Coins(), 0);
  // The rewarded income raised the price factor to 2: round(2000 + 500 + 290).
  EXPECT_EQ(Text("Incremental/ButtonIncome/Price/CostText"), "$2.8K");
  // The label would read the same for nearby prices, so the exact cost is asked of the button.
  // With coins alone level 2 costs 1790 (1000 + 500 + 290); the factor of 2 doubles only the first
  // term, giving 2790.
  EXPECT_EQ(Ui->GetPanel<IncrementalPanel>(Panels::Incremental)->GetButton(IncrementalTypes::Income)->GetCurrentCost(),
            2790);
  EXPECT_EQ(Text("Incremental/ButtonIncome/LevelText"), "Lv.2");
}

// A fill rate of zero means no video ever loads. The click itself still succeeds, but it ends in
// the message, with the level unchanged and the twin left in place for another try.
TEST_F(UpgradePanel, WithNoAdvertisementTheTwinOnlyShowsTheMessage) {
  Set("Ads.RewardedFillRate", "0");
  StartGame();
  ASSERT_TRUE(Click(INCOME_RW));
  Run(2.0f);
  EXPECT_EQ(Gm->JsonConverter->PlayerData.IncrementalData[0].Level, 1);
  EXPECT_EQ(Text("MessageBroadccast/TextMessage"), Kivra::Ads::AdsManager::ADS_NOT_READY_MESSAGE);
  EXPECT_TRUE(Events->Find(INCOME_RW)->ActiveSelf());
}

TEST_F(UpgradePanel, AnUpgradeAtItsMaximumShowsMaxAndSellsNothing) {
  StartGame();
  IncrementalData& income = Gm->JsonConverter->PlayerData.IncrementalData[0];
  // With the limit at 2, a single purchase reaches it. The 9000 coins left over make sure the
  // refused click below is due to the limit and not to the price.
  income.MaxLevel = 2;
  SetCoins(10000);
  ASSERT_TRUE(Click(INCOME));
  EXPECT_EQ(Text("Incremental/ButtonIncome/Price/CostText"), "MAX");
  EXPECT_EQ(Text("Incremental/ButtonIncome/LevelText"), "Lv.2");
  EXPECT_FALSE(Events->Find(INCOME_RW)->ActiveSelf());
  EXPECT_FALSE(Events->Click(INCOME));
  // Out of coins it still offers no rewarded level.
  SetCoins(0);
  EXPECT_FALSE(Events->Find(INCOME_RW)->ActiveSelf());
  EXPECT_EQ(income.Level, 2);
  EXPECT_EQ(Coins(), 0);
  // MaxLevel -1 has no end.
  auto* press = Ui->GetPanel<IncrementalPanel>(Panels::Incremental)->GetButton(IncrementalTypes::PressCount);
  // The level is written straight into the record, far beyond what could be bought here, to show
  // that -1 is not compared as an ordinary limit.
  Gm->JsonConverter->PlayerData.IncrementalData[1].Level = 500;
  EXPECT_FALSE(press->IsMaxLevel());
}

// The switch must be set before start-up. The income card is checked too, so that hiding the whole
// panel would not pass.
TEST_F(UpgradePanel, TheStartingMoneySwitchRemovesItsCard) {
  Set("IsStartingMoneyIncrementalOn", "false");
  StartGame();
  EXPECT_FALSE(Events->Find("Incremental/ButtonStartingMoney")->ActiveSelf());
  EXPECT_TRUE(Events->Find("Incremental/ButtonIncome")->ActiveSelf());
}

// A button can show if its purchase state is "1" or if the balance covers its price of 1000. One
// button that cannot is enough to keep the panel shut, as the "1"/"0" case with no coins shows.
TEST_F(UpgradePanel, TheLevelEndPanelOpensOnlyWhenEveryButtonCanShow) {
  struct Case {
    const char* FirePowerState;
    const char* FireRateState;
    int Coins;
    bool Shows;
  };
  for (const Case& c : {Case{"1", "1", 0, true}, Case{"0", "0", 0, false}, Case{"1", "0", 0, false},
                        Case{"0", "0", 1000, true}, Case{"0", "0", 999, false}}) {
    SCOPED_TRACE(testing::Message() << c.FirePowerState << "/" << c.FireRateState << " " << c.Coins);
    Set("FirePowerPurchaseState", c.FirePowerState);
    Set("FireRatePurchaseState", c.FireRateState);
    StartGame();
    SetCoins(c.Coins);
    // The manager's answer is compared first, then the real level end, so a failure tells a wrong
    // decision apart from a panel flow that ignores it.
    EXPECT_EQ(Gm->IncrementalManager->CanShowLevelEndIncremetals(), c.Shows);
    ASSERT_TRUE(Click("MainMenu/ButtonPlay"));
    Gm->LevelCompleted();
    EXPECT_EQ(Shown(Panels::LevelEndIncrementalPanel), c.Shows);
    // When the upgrade panel stays shut, the finished panel opens in its place, so the player is
    // never left without a panel.
    EXPECT_EQ(Shown(Panels::Finish), !c.Shows);
    EndCase();
  }
}

// With 1500 coins both buttons are affordable and the panel opens. Buying the fire rate leaves
// 500, too little for the other, which is then bought with a video instead.
TEST_F(UpgradePanel, TheLevelEndPanelSellsGunUpgradesAndContinuesToTheReward) {
  StartGame();
  SetCoins(1500);
  ASSERT_TRUE(Click("MainMenu/ButtonPlay"));
  Gm->LevelCompleted();
  ASSERT_TRUE(Shown(Panels::LevelEndIncrementalPanel));
  EXPECT_EQ(Text("LevelEndIncrementalPanel/CoinCounter/CoinCount"), "$1.5K");
  EXPECT_EQ(Text("LevelEndIncrementalPanel/ButtonFireRate/NameText"), "Fire Rate");
  EXPECT_EQ(Text("LevelEndIncrementalPanel/ButtonFireRate/EffectText"),
            "<color=#FF0000>+0%</color> >> <color=#91D91E>+1%</color>");

  ASSERT_TRUE(Click("LevelEndIncrementalPanel/ButtonFireRate"));
  EXPECT_EQ(Coins(), 500);
  // Index 1 is the fire rate and index 0 the fire power; checking both catches a purchase that
  // lands on the wrong record.
  EXPECT_EQ(Gm->JsonConverter->PlayerData.LevelEndIncrementalData[1].Level, 2);
  EXPECT_EQ(Gm->JsonConverter->PlayerData.LevelEndIncrementalData[0].Level, 1);
  EXPECT_EQ(Text("LevelEndIncrementalPanel/CoinCounter/CoinCount"), "$500");
  EXPECT_EQ(Text("LevelEndIncrementalPanel/ButtonFireRate/LevelText"), "Lv.2");
  // Now neither is affordable: both offer their rewarded twin.
  EXPECT_TRUE(Events->Find("LevelEndIncrementalPanel/ButtonFirePower/ButtonRewarded")->ActiveSelf());
  EXPECT_FALSE(Events->Click("LevelEndIncrementalPanel/ButtonFirePower"));

  ASSERT_TRUE(Click("LevelEndIncrementalPanel/ButtonFirePower/ButtonRewarded"));
  Run(3.0f);
  EXPECT_EQ(Gm->JsonConverter->PlayerData.LevelEndIncrementalData[0].Level, 2);
  // The rewarded purchase leaves the balance untouched.
  EXPECT_EQ(Coins(), 500);

  // The finished panel follows only once Continue is pressed; purchases alone leave the upgrade
  // panel open.
  ASSERT_TRUE(Click("LevelEndIncrementalPanel/ButtonContinue"));
  EXPECT_FALSE(Shown(Panels::LevelEndIncrementalPanel));
  EXPECT_TRUE(Shown(Panels::Finish));
}
