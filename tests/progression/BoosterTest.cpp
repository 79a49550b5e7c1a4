// The double-press booster: price, purchase states, timer, offers and the
// saved purchase counts; and the failed-level reward.
#include <string>

#include "progression/DoublePressBooster.h"
#include "progression/ProgressionWorld.h"
#include "services/CustomEventKeys.h"

namespace progressiontest {
namespace {

using Kivra::Events::CustomEventKeys;
using Result = BoosterManager::PurchaseResult;

// Each purchase raises the next price by more than the one before. For a count n the expected
// figures follow 600 + 500 x n + 100 x n x (n + 1) / 2: at n = 3 that is 600 + 1500 + 600 = 2700.
TEST_F(ProgressionTest, DoublePressPriceGrowsWithThePurchaseCount) {
  ProgressionGame& game = Start();
  BoosterBase* booster = game.DoublePress();
  ASSERT_NE(booster, nullptr);
  const int expected[] = {600, 1200, 1900, 2700};
  for (int n = 0; n < 4; ++n) {
    // The count is written straight into the record, so the price can be checked without buying
    // anything: GetPrice works from the current count on each call.
    game.Boosters->BoosterData.Levels[0] = n;
    EXPECT_FLOAT_EQ(booster->GetPrice(), static_cast<float>(expected[n])) << "count " << n;
  }
  // Halves go to the even neighbour here too.
  EXPECT_FLOAT_EQ(DoublePressBooster::CalculatePrice(2.5f, 0, 0, 0), 2.0f);
  // The last coefficient is multiplied by n x (n + 1) / 2, so a count of 2 gives 1 x 2 x 3 / 2 =
  // 3.
  EXPECT_FLOAT_EQ(DoublePressBooster::CalculatePrice(0, 0, 1.0f, 2), 3.0f);
  EXPECT_FLOAT_EQ(DoublePressBooster::CalculatePrice(0, 0.5f, 1.0f, 1), 2.0f);  // 1.5
}

// With state 1, a total equal to the price is enough: 600 coins pay the first price and leave 0.
// The state cases further down show 599 coins leading to an advertisement instead.
TEST_F(ProgressionTest, CoinPurchaseTakesThePriceAndStartsTheDoublePress) {
  Settings().Set("DoublePressPurchaseState", "1");
  ProgressionGame& game = Start();
  // CoinCountUpdated takes a change, not a total, so subtracting the current total lands on
  // exactly 600 whatever the game starts with.
  game.Players->CoinCountUpdated(600 - game.Players->GetTotalCoinCount());
  Sink().Clear();

  EXPECT_EQ(game.Boosters->PurchaseBooster(BoosterTypes::DoublePress), Result::BoughtWithCoins);

  EXPECT_EQ(game.Players->GetTotalCoinCount(), 0);
  EXPECT_TRUE(game.DoublePress()->IsRunning());
  EXPECT_TRUE(game.Runner->IsDoublePressActive);
  EXPECT_EQ(game.Boosters->GetLevelOfBooster(BoosterTypes::DoublePress), 1);
  EXPECT_FLOAT_EQ(game.DoublePress()->GetPrice(), 1200.0f);
  // The new count is already in the store when the purchase returns, which is what the second
  // launch below relies on.
  EXPECT_EQ(Store().GetString("BoostersData", ""), "{\"Levels\":[1]}");
  const auto bought = EventsNamed(CustomEventKeys::DOUBLE_PRESS_BOOSTER_PURCHASED);
  ASSERT_EQ(bought.size(), 1u);
  EXPECT_EQ(Param(bought[0], "booster_level").AsInt(), 0);  // the count before this purchase
  EXPECT_EQ(Param(bought[0], "is_rwd").AsInt(), 0);
  EXPECT_TRUE(EventsNamed(CustomEventKeys::RW_AD_TAPPED).empty());

  // A second launch finds the count.
  Start();
  // Read through Game, because the local reference was taken from the first launch.
  EXPECT_EQ(Game->Boosters->GetLevelOfBooster(BoosterTypes::DoublePress), 1);
}

// One press of the purchase button. State is the text of the setting, Coins the total held at the
// press, and IsActive what the booster reports before it. IsActive is listed apart from Expected
// because an active booster can still ignore the press, as with state 7.
struct StateCase {
  const char* Name;
  const char* State;
  int Coins;
  Result Expected;
  bool IsActive;
};

class PurchaseStateTest : public ProgressionTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(PurchaseStateTest, TheButtonFollowsThePurchaseState) {
  const StateCase& c = GetParam();
  // Set before Start(), so the state is there when the game comes up.
  Settings().Set("DoublePressPurchaseState", c.State);
  ProgressionGame& game = Start();
  game.Players->CoinCountUpdated(c.Coins - game.Players->GetTotalCoinCount());
  EXPECT_EQ(game.DoublePress()->IsActive, c.IsActive);
  // Drops what the start and the coin change reported, so the counts below belong to the press
  // alone.
  Sink().Clear();

  EXPECT_EQ(game.Boosters->PurchaseBooster(BoosterTypes::DoublePress), c.Expected);

  // No coin purchase in any of these: the coins stay.
  EXPECT_EQ(game.Players->GetTotalCoinCount(), c.Coins);
  // The tapped event is tied to the request: exactly one when an advertisement is asked for, none
  // when the press is ignored.
  const bool rewarded = c.Expected == Result::RewardedRequested;
  const auto tapped = EventsNamed(CustomEventKeys::RW_AD_TAPPED);
  ASSERT_EQ(tapped.size(), rewarded ? 1u : 0u);
  if (rewarded) {
    EXPECT_EQ(Param(tapped[0], "type").AsText(), "double_press_booster");
  }
  // No advertisement was watched to the end: nothing started.
  EXPECT_FALSE(game.DoublePress()->IsRunning());
  EXPECT_EQ(game.Boosters->GetLevelOfBooster(BoosterTypes::DoublePress), 0);
}

// The coin totals are chosen around the first price of 600: 5000 would pay for it easily, so
// states -1, 0 and 7 show that the state decides and not the coins, while 599 is one coin short.
// GoogleTest uses the names in the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    States, PurchaseStateTest,
    ::testing::Values(StateCase{"RewardedOnlyNeverTakesCoins", "-1", 5000, Result::RewardedRequested, true},
                      StateCase{"CoinsShortOfThePriceAskForAnAd", "1", 599, Result::RewardedRequested, true},
                      StateCase{"OffDoesNothing", "0", 5000, Result::Ignored, false},
                      StateCase{"AnyOtherStateDoesNothing", "7", 5000, Result::Ignored, true}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ProgressionTest, AWatchedAdStartsTheBoosterAsARewardedPurchase) {
  ProgressionGame& game = Start();        // default state -1
  game.Ads->SetCreativeModeActive(true);  // rewarded requests succeed at once
  Sink().Clear();

  // The result is still RewardedRequested although the reward arrives inside this call; a caller
  // learns that the booster started from the booster itself, not from the result.
  EXPECT_EQ(game.Boosters->PurchaseBooster(BoosterTypes::DoublePress), Result::RewardedRequested);

  EXPECT_TRUE(game.DoublePress()->IsRunning());
  // A rewarded start counts as a purchase, so it raises the next price just as a coin purchase
  // does.
  EXPECT_EQ(game.Boosters->GetLevelOfBooster(BoosterTypes::DoublePress), 1);
  const auto completed = EventsNamed(CustomEventKeys::RW_AD_COMPLETED);
  ASSERT_EQ(completed.size(), 1u);
  EXPECT_EQ(Param(completed[0], "type").AsText(), "double_press_booster");
  const auto bought = EventsNamed(CustomEventKeys::DOUBLE_PRESS_BOOSTER_PURCHASED);
  ASSERT_EQ(bought.size(), 1u);
  EXPECT_EQ(Param(bought[0], "is_rwd").AsInt(), 1);
}

TEST_F(ProgressionTest, SwitchedOffBoosterIgnoresTheGameButAGateStillStartsIt) {
  Settings().Set("DoublePressPurchaseState", "0");
  ProgressionGame& game = Start();
  BoosterBase* booster = game.DoublePress();
  // Not listened to: the return to the main menu raises no end.
  int ended = 0;
  auto sub = booster->OnDeactive.Subscribe([&] { ++ended; });
  game.Gm->ResetToMainMenu();
  EXPECT_EQ(ended, 0);

  // The offer path does not look at the purchase state, so it starts the booster even in state 0.
  booster->TryAndActivateOfferToShow();
  EXPECT_TRUE(booster->IsRunning());
  EXPECT_TRUE(game.Runner->IsDoublePressActive);
  // A gate start is no purchase.
  EXPECT_EQ(game.Boosters->GetLevelOfBooster(BoosterTypes::DoublePress), 0);
}

TEST_F(ProgressionTest, TheTimerEndsTheDoublePressOnThePlayer) {
  ProgressionGame& game = Start();
  BoosterBase* booster = game.DoublePress();
  ASSERT_FLOAT_EQ(booster->Duration, 30.0f);
  // Taken before the start, because the lift is checked relative to the resting height and must be
  // undone completely at the end.
  const float restY = game.TheMachine->GetNode()->LocalPosition().y;
  // No real duration is negative, so -1 left in place would show that the event was never raised.
  float heardDuration = -1.0f;
  auto sub = booster->OnActive.Subscribe([&](float d) { heardDuration = d; });

  ASSERT_TRUE(game.Boosters->ActivateBooster(BoosterTypes::DoublePress));
  EXPECT_FLOAT_EQ(heardDuration, 30.0f);
  EXPECT_TRUE(game.Runner->IsDoublePressActive);
  EXPECT_TRUE(game.TheMachine->IsDoublePressActive);
  EXPECT_EQ(game.TheMachine->StartValue, 2);
  EXPECT_NEAR(game.TheMachine->GetNode()->LocalPosition().y, restY + Machine::DOUBLE_PRESS_LIFT, 1e-5f);

  // A second start while the timer plays is refused and counts nothing.
  EXPECT_FALSE(game.Boosters->ActivateBooster(BoosterTypes::DoublePress));
  EXPECT_EQ(game.Boosters->GetLevelOfBooster(BoosterTypes::DoublePress), 1);

  // The two runs bracket the 30 s duration: still on at 29.5 s, over by 30.5 s.
  game.Run(29.5f);
  EXPECT_TRUE(booster->IsRunning());
  EXPECT_TRUE(game.Runner->IsDoublePressActive);
  game.Run(1.0f);
  EXPECT_FALSE(booster->IsRunning());
  EXPECT_FALSE(game.Runner->IsDoublePressActive);
  EXPECT_EQ(game.TheMachine->StartValue, 1);
  EXPECT_NEAR(game.TheMachine->GetNode()->LocalPosition().y, restY, 1e-5f);

  // Over: it can start again.
  EXPECT_TRUE(game.Boosters->ActivateBooster(BoosterTypes::DoublePress));
}

TEST_F(ProgressionTest, PausedTimeHoldsTheTimerAndTheMainMenuEndsIt) {
  ProgressionGame& game = Start();
  BoosterBase* booster = game.DoublePress();
  ASSERT_TRUE(booster->Activate());
  game.Gm->PauseGame();  // a full-screen advertisement
  // Longer than the whole 30 s duration, so a timer that ignored the pause would have ended here.
  game.Run(40.0f);
  EXPECT_TRUE(booster->IsRunning());
  game.Gm->UnpauseGame();
  // No time runs between the unpausing and this call, so only the return to the menu can have
  // ended the booster.
  game.Gm->ResetToMainMenu();
  EXPECT_FALSE(booster->IsRunning());
  EXPECT_FALSE(game.Runner->IsDoublePressActive);
}

// An offer that arrives at 20 s must not restart the timer: a restart would last until 50 s, but
// the booster is checked to be off at 30.5 s. The offer is kept for the main menu instead of being
// lost.
TEST_F(ProgressionTest, DriveThroughWhileRunningKeepsTheFirstTimerAndLeavesAnOffer) {
  ProgressionGame& game = Start();
  BoosterBase* booster = game.DoublePress();
  ASSERT_TRUE(booster->Activate());
  game.Run(20.0f);
  EXPECT_FALSE(game.Boosters->HasAnyOfferToShowOnResetToMainMenu());

  booster->TryAndActivateOfferToShow();
  EXPECT_TRUE(booster->IsRunning());
  // The argument matters: the offer left by a running booster is found with false and not with
  // true.
  EXPECT_TRUE(booster->HasOfferToShow(false));
  EXPECT_FALSE(booster->HasOfferToShow(true));
  EXPECT_TRUE(game.Boosters->HasAnyOfferToShowOnResetToMainMenu());

  game.Run(10.5f);  // the first timer's 30 s are over
  EXPECT_FALSE(booster->IsRunning());
  // The offer stays after the timer has ended and is cleared only by this call here.
  booster->OfferShowed();
  EXPECT_FALSE(game.Boosters->HasAnyOfferToShowOnResetToMainMenu());
}

TEST_F(ProgressionTest, SavedRecordWithAnEmptyListLoadsOneZeroPerBooster) {
  // The list is valid but has no entry for the booster. It is filled up with a zero, so the price
  // starts from 600 as for a new player.
  Store().SetString("BoostersData", "{\"Levels\":[]}");
  ProgressionGame& game = Start();
  EXPECT_EQ(game.Boosters->BoosterData.Levels, std::vector<int>{0});
  EXPECT_FLOAT_EQ(game.DoublePress()->GetPrice(), 600.0f);
}

TEST_F(ProgressionTest, DamagedBoosterRecordIsKeptAsideAndTheGameGoesOn) {
  // Cut off in the middle of the list, so it cannot be parsed.
  const std::string damaged = "{\"Levels\":[3,";
  Store().SetString("BoostersData", damaged);
  // Created before Start(), because the error is reported while the record loads.
  ErrorLines errors;
  ProgressionGame& game = Start();
  EXPECT_TRUE(errors.Contains("BoostersData"));
  EXPECT_EQ(game.Boosters->BoosterData.Levels.size(), 1u);
  // The damaged text is findable under a backup key.
  const std::string& backup = game.Boosters->DamagedBackupKey();
  // rfind with position 0 can only match at the start, so this checks the prefix and leaves the
  // rest of the key open.
  EXPECT_EQ(backup.rfind("BoostersData.damaged.", 0), 0u) << backup;
  EXPECT_EQ(Store().GetString(backup, ""), damaged);
  EXPECT_TRUE(game.Boosters->ActivateBooster(BoosterTypes::DoublePress));
}

// LevelFailed leads to the reward exactly once, and the direct call pays once more. The reward is
// therefore not limited to one payment per level: two calls give 100.
TEST_F(ProgressionTest, FailedLevelPaysFiftyCoins) {
  ProgressionGame& game = Start();
  const int coins = game.Players->GetTotalCoinCount();
  game.Gm->LevelFailed();
  EXPECT_EQ(game.Players->GetTotalCoinCount(), coins + 50);
  game.Rewards->OnLevelFailed();
  EXPECT_EQ(game.Players->GetTotalCoinCount(), coins + 100);
}

}  // namespace
}  // namespace progressiontest
