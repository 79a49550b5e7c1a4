// The booster button: from which level it shows, its rewarded and coin looks,
// both ways of buying the double press, and the panel around a run.
#include <gtest/gtest.h>

#include "level/LevelManager.h"
#include "progression/BoosterBase.h"
#include "progression/BoosterManager.h"
#include "save/PlayerManager.h"
#include "tests/ui_offers/OfferGame.h"
#include "ui/BoosterButton.h"
#include "ui/BoosterPanel.h"

namespace {
// Paths start with the panel's node name. The two looks are children of the button, one for each
// way to pay.
constexpr const char* BUTTON = "Booster/DoublePressButton";
constexpr const char* REWARDED_LOOK = "Booster/DoublePressButton/StateRewarded";
constexpr const char* COIN_LOOK = "Booster/DoublePressButton/StateCoins";
}  // namespace

class BoosterPanelTest : public OfferGame {
 protected:
  // Takes the first button in the list as the double-press one; at() throws if the list is empty.
  BoosterButton* Button() { return dynamic_cast<BoosterPanel*>(Panel(Panels::Booster))->BoosterButtonList.at(0); }
  BoosterBase* DoublePress() { return Gm->BoosterManager->GetBooster(BoosterTypes::DoublePress); }
  // Writing the level number alone does not refresh the button, so ResetButton follows to make it
  // decide again whether to show.
  void AtLevel(int level) {
    Gm->LevelManager->CurrentLevelNumber = level;
    Button()->ResetButton();
  }
};

// Levels 3 and 4 sit on either side of the threshold, so a shift by one in the comparison fails
// one of the two checks.
TEST_F(BoosterPanelTest, TheButtonShowsFromTheLevelAfterTheActivationLevel) {
  Start(GameMechanics::Tap);
  AtLevel(3);
  EXPECT_FALSE(Visible(BUTTON));
  AtLevel(4);
  EXPECT_TRUE(Visible(BUTTON));
  // The default purchase state asks for an advertisement whatever the coins.
  Gm->PlayerManager->CoinCountUpdated(100000);
  EXPECT_TRUE(Visible(REWARDED_LOOK));
  EXPECT_FALSE(Visible(COIN_LOOK));
}

TEST_F(BoosterPanelTest, WithTheDefaultStateATapBuysThroughAnAdvertisementAndTheButtonGoes) {
  Start(GameMechanics::Tap);
  // Gives the first rewarded video time to load before the tap asks for it.
  Run(0.5f);
  AtLevel(4);
  Gm->PlayerManager->CoinCountUpdated(5000);
  Press(BUTTON);
  EXPECT_EQ(EventCount("rw_ad_tapped"), 1);
  // The tap is reported at once, but the booster must wait until the advertisement has been
  // watched, which the 1.5 s below allow for.
  EXPECT_FALSE(DoublePress()->IsRunning());
  Run(1.5f);
  EXPECT_TRUE(DoublePress()->IsRunning());
  EXPECT_FALSE(Visible(BUTTON));
  EXPECT_EQ(Gm->PlayerManager->GetTotalCoinCount(), 5000);
  EXPECT_EQ(Gm->BoosterManager->GetLevelOfBooster(BoosterTypes::DoublePress), 1);
}

TEST_F(BoosterPanelTest, WithCoinPurchasesTheLookFollowsTheBalanceAndATapPaysThePrice) {
  // Set before Start so that start-up already sees it; the tests that leave this value alone get
  // the advertisement look.
  engine::RemoteConfigStore::Instance().Set("DoublePressPurchaseState", "1");
  Start(GameMechanics::Tap);
  AtLevel(4);
  // Short of the price: the advertisement buys it.
  Gm->PlayerManager->CoinCountUpdated(599);
  EXPECT_TRUE(Visible(REWARDED_LOOK));
  EXPECT_FALSE(Visible(COIN_LOOK));
  // CoinCountUpdated adds to the balance: 599 + 1 = 600, exactly the price, so the coin look must
  // already apply at equality.
  Gm->PlayerManager->CoinCountUpdated(1);
  EXPECT_FALSE(Visible(REWARDED_LOOK));
  EXPECT_TRUE(Visible(COIN_LOOK));
  EXPECT_EQ(Events->GetText("Booster/DoublePressButton/StateCoins/PriceText"), "$600");

  Press(BUTTON);
  EXPECT_EQ(Gm->PlayerManager->GetTotalCoinCount(), 0);
  // No frame has run since the press: a coin purchase takes effect at once, unlike the one through
  // an advertisement.
  EXPECT_TRUE(DoublePress()->IsRunning());
  EXPECT_FALSE(Visible(BUTTON));
  EXPECT_EQ(EventCount("rw_ad_tapped"), 0);

  // Back on the menu the next purchase costs more.
  DoublePress()->Deactivate();
  // The balance was 0, so it is now 1200, again exactly the price: double the first one, shown
  // shortened as $1.2K.
  Gm->PlayerManager->CoinCountUpdated(1200);
  AtLevel(4);
  EXPECT_EQ(Events->GetText("Booster/DoublePressButton/StateCoins/PriceText"), "$1.2K");
}

TEST_F(BoosterPanelTest, ADoublePressGateHidesTheButtonToo) {
  Start(GameMechanics::Tap);
  AtLevel(4);
  ASSERT_TRUE(Visible(BUTTON));
  // Stands in for running through the gate; the button goes without a purchase or a level change.
  DoublePress()->TryAndActivateOfferToShow();
  EXPECT_FALSE(Visible(BUTTON));
}

TEST_F(BoosterPanelTest, ThePanelStepsAsideForTheMiniGameAndTheLevelEnd) {
  Start(GameMechanics::Tap);
  Press("MainMenu/ButtonPlay");
  EXPECT_TRUE(Shown(Panels::Booster));
  Gm->MiniGameStarted();
  EXPECT_FALSE(Shown(Panels::Booster));
  Gm->MiniGameFinished();
  EXPECT_TRUE(Shown(Panels::Booster));
  Gm->LevelCompleted();
  EXPECT_FALSE(Shown(Panels::Booster));
  Gm->ResetToMainMenu();
  EXPECT_TRUE(Shown(Panels::Booster));
}

TEST_F(BoosterPanelTest, SwitchedOffThereIsNoButtonAndATapDoesNothing) {
  engine::RemoteConfigStore::Instance().Set("DoublePressPurchaseState", "0");
  Start(GameMechanics::Tap);
  // Well past level 4, where the button would otherwise show, so the level cannot be what hides
  // it.
  AtLevel(10);
  EXPECT_FALSE(Visible(BUTTON));
  // Even shown by force, a tap buys nothing.
  Button()->ShowButton();
  Press(BUTTON);
  // As long as the wait in which an advertisement purchase completes, so a late activation would
  // be caught too.
  Run(1.5f);
  EXPECT_FALSE(DoublePress()->IsRunning());
  EXPECT_EQ(EventCount("rw_ad_tapped"), 0);
}
