// Upgrade prices, purchases and their effects, the first-start records and the
// definition check.
#include <limits>
#include <optional>
#include <string>

#include "platform/render/WorldText.h"
#include "progression/ProgressionWorld.h"
#include "services/CustomEventKeys.h"

namespace progressiontest {
namespace {

using Kivra::Events::CustomEventKeys;

// Type is a plain int because regular and level-end upgrades have separate enums; LevelEnd says
// which one it is cast to. The same number means a different upgrade in each, such as 0 for Income
// and for FirePower.
struct PriceCase {
  const char* Name;
  bool LevelEnd;
  int Type;
  int Prices[3];  // at levels 1, 2, 3
};

class IncrementalPriceTest : public ProgressionTest, public ::testing::WithParamInterface<PriceCase> {};

TEST_P(IncrementalPriceTest, FirstThreePricesWithDefaults) {
  ProgressionGame& game = Start();
  const PriceCase& c = GetParam();
  for (int level = 1; level <= 3; ++level) {
    // GetPrice returns no value when there is nothing to buy, so the test checks for a value
    // before comparing the amount.
    std::optional<int> price;
    if (c.LevelEnd) {
      const auto type = static_cast<LevelEndIncrementalTypes>(c.Type);
      // The level is written into the live record instead of being bought. A rewarded purchase
      // could also raise the factor on the base price and so change the figures.
      game.Incrementals->GetLevelEndIncrementalData(type)->Level = level;
      price = game.Incrementals->GetPrice(type);
    } else {
      const auto type = static_cast<IncrementalTypes>(c.Type);
      game.Incrementals->GetIncrementalData(type)->Level = level;
      price = game.Incrementals->GetPrice(type);
    }
    ASSERT_TRUE(price.has_value()) << "level " << level;
    EXPECT_EQ(*price, c.Prices[level - 1]) << "level " << level;
  }
}

// The steps between prices grow by a fixed amount. For Income they are 790 and 1080, which fits a
// base of 1000, an increment of 500 and a growth of 290: level 3 costs 1000 + 2 x 500 + 290 x 2 x
// 3 / 2 = 2870.
INSTANTIATE_TEST_SUITE_P(AllUpgrades, IncrementalPriceTest,
                         ::testing::Values(PriceCase{"Income", false, 0, {1000, 1790, 2870}},
                                           PriceCase{"PressCount", false, 1, {1200, 2320, 3860}},
                                           PriceCase{"StartingMoney", false, 2, {600, 1400, 2500}},
                                           PriceCase{"FirePower", true, 0, {1000, 1790, 2870}},
                                           PriceCase{"FireRate", true, 1, {1000, 1790, 2870}}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(IncrementalPriceRule, HalvesRoundToEvenInSinglePrecision) {
  struct Case {
    float B, I, X, E;
    int Level;
    int Expected;
  };
  // The case with 2790 shows that E multiplies the base alone: 2 x 1000 + 500 + 290. Doubling the
  // whole sum would give 3580.
  const Case cases[] = {
      {2.5f, 0, 0, 1, 1, 2},
      {3.5f, 0, 0, 1, 1, 4},
      {0.5f, 0, 0, 1, 1, 0},
      {1.25f, 0, 0, 2, 1, 2},  // 2.5 from the rewarded factor
      {0, 0, 0.5f, 1, 2, 0},   // X x 1 x 2 / 2 = 0.5
      {0, 1.5f, 0, 1, 2, 2},   // the increment alone gives 1.5
      {1000, 500, 290, 2, 2, 2790},
      // 16777217 is not a float: the sum is made in single precision.
      {16777216.0f, 1.0f, 0, 1, 2, 16777216},
  };
  // The coefficients, factor and level are printed with a failure, since the cases have no names.
  for (const Case& c : cases)
    EXPECT_EQ(IncrementalManager::CalculatePrice(c.B, c.I, c.X, c.E, c.Level), c.Expected)
        << c.B << "," << c.I << "," << c.X << " E=" << c.E << " L=" << c.Level;
  // A runaway level stays inside int instead of wrapping.
  EXPECT_EQ(IncrementalManager::CalculatePrice(1000, 500, 290, 1, 1000000), std::numeric_limits<int>::max());
}

// The coefficients come as one text in the order base, increment, growth. At level 1 the last two
// do not count, so 2.5 goes down to 2 and 3.5 up to 4, both to the even neighbour.
TEST_F(ProgressionTest, RemoteCoefficientsWithAHalfRoundToEven) {
  Settings().Set("IncIncomePricingCoeffList", "2.5,0,0");
  Settings().Set("IncStartingMoneyPricingCoeffList", "3.5,0,0");
  ProgressionGame& game = Start();
  EXPECT_EQ(game.Incrementals->GetPrice(IncrementalTypes::Income), 2);
  EXPECT_EQ(game.Incrementals->GetPrice(IncrementalTypes::StartingMoney), 4);
}

// A cost of 0 marks a rewarded purchase: the coins stay and the rewarded effect goes up. The next
// price then rises twice, through the new level and through the doubled base: 2 x 1000 + 500 + 290
// = 2790 instead of 1790.
TEST_F(ProgressionTest, RewardedIncomeRaisesTheEffectAndTheNextPrice) {
  ProgressionGame& game = Start();
  const int coins = game.Players->GetTotalCoinCount();
  EXPECT_EQ(game.Incrementals->GetPrice(IncrementalTypes::Income), 1000);

  ASSERT_TRUE(game.Incrementals->IncrementalPurchased(IncrementalTypes::Income, 0));

  EXPECT_EQ(game.Players->GetTotalCoinCount(), coins);
  EXPECT_EQ(game.Incrementals->GetIncrementalData(IncrementalTypes::Income)->Level, 2);
  EXPECT_EQ(game.Ads->GetRwdEffectLevel(RwdEffectType::IncrementalStartValue), 1);
  EXPECT_FLOAT_EQ(game.Incrementals->GetIncrementalRwdEffect(), 2.0f);
  EXPECT_EQ(game.Incrementals->GetPrice(IncrementalTypes::Income), 2790);

  const auto completed = EventsNamed(CustomEventKeys::RW_AD_COMPLETED);
  ASSERT_EQ(completed.size(), 1u);
  EXPECT_EQ(Param(completed[0], "type").AsText(), "inc_income");
  const auto bought = EventsNamed(CustomEventKeys::INCREMENTAL_INCOME_PURCHASED);
  ASSERT_EQ(bought.size(), 1u);
  // This is the level after the purchase, unlike the booster's event, which carries the count
  // before it.
  EXPECT_EQ(Param(bought[0], "upgrade_level").AsInt(), 2);
  EXPECT_EQ(Param(bought[0], "is_rwd").AsInt(), 1);
}

TEST_F(ProgressionTest, CoinPurchaseOfStartingMoneyFillsTheMachineAtOnce) {
  ProgressionGame& game = Start();
  game.Players->CoinCountUpdated(1000 - game.Players->GetTotalCoinCount());
  int heard = 0;
  // The listener hears the type and the cost that was paid. The counter shows that it ran, because
  // the checks inside it would pass unnoticed if it were never called.
  auto sub = game.Incrementals->OnIncrementalPurchased.Subscribe([&](IncrementalTypes type, int cost) {
    EXPECT_EQ(type, IncrementalTypes::StartingMoney);
    EXPECT_EQ(cost, 600);
    ++heard;
  });
  // Level 1 is below the limit, so the optional holds a value and can be read directly.
  const int price = *game.Incrementals->GetPrice(IncrementalTypes::StartingMoney);
  ASSERT_EQ(price, 600);

  ASSERT_TRUE(game.Incrementals->IncrementalPurchased(IncrementalTypes::StartingMoney, price));

  EXPECT_EQ(heard, 1);
  EXPECT_EQ(game.Players->GetTotalCoinCount(), 400);
  // The purchase reaches the machine within the same call: level 2 gives 300, and the text on the
  // machine follows without a frame having to run.
  EXPECT_FLOAT_EQ(game.TheMachine->TotalMoney, 300.0f);
  ASSERT_NE(game.TheMachine->DisplayText, nullptr);
  EXPECT_EQ(game.TheMachine->DisplayText->Text(), "$300");
  EXPECT_EQ(engine::Haptics::Instance().Count(engine::HapticKind::LightImpact), 1u);
  // A coin purchase reports only the purchase, not a rewarded completion.
  EXPECT_TRUE(EventsNamed(CustomEventKeys::RW_AD_COMPLETED).empty());
  const auto bought = EventsNamed(CustomEventKeys::INCREMENTAL_STARTING_MONEY_PURCHASED);
  ASSERT_EQ(bought.size(), 1u);
  EXPECT_EQ(Param(bought[0], "is_rwd").AsInt(), 0);
  // Only rewarded purchases raise these effects, so paying with coins leaves the level at 0.
  EXPECT_EQ(game.Ads->GetRwdEffectLevel(RwdEffectType::Milestone), 0);

  // The level and the coins are saved: a second launch finds them.
  Start();
  EXPECT_EQ(Game->Incrementals->GetIncrementalData(IncrementalTypes::StartingMoney)->Level, 2);
  EXPECT_EQ(Game->Players->GetTotalCoinCount(), 400);
}

// Which rewarded effects go up depends on the upgrade: PressCount raises Gate and Milestone,
// Income raises IncrementalStartValue. Checking the one that must stay at 0 keeps the two groups
// apart.
TEST_F(ProgressionTest, PressCountPurchaseRaisesTheStampValueAndTheRewardedEffects) {
  ProgressionGame& game = Start();
  ASSERT_EQ(game.TheMachine->StartValue, 1);
  ASSERT_TRUE(game.Incrementals->IncrementalPurchased(IncrementalTypes::PressCount, 0));
  EXPECT_EQ(game.TheMachine->StartValue, 2);
  EXPECT_EQ(game.Ads->GetRwdEffectLevel(RwdEffectType::Gate), 1);
  EXPECT_EQ(game.Ads->GetRwdEffectLevel(RwdEffectType::Milestone), 1);
  EXPECT_EQ(game.Ads->GetRwdEffectLevel(RwdEffectType::IncrementalStartValue), 0);
  EXPECT_TRUE(game.Ads->GetIsGateBaseBoostActive());

  // Under the double press the recomputed value stays doubled.
  game.Runner->ActivateDoublePress();
  // The double press is switched on first, so the purchase has to recompute the value while it is
  // active. Level 3 gives a base of 3, doubled to 6; losing the doubling would leave 3.
  ASSERT_TRUE(game.Incrementals->IncrementalPurchased(IncrementalTypes::PressCount, 2320));
  EXPECT_EQ(game.TheMachine->StartValue, 6);
  const auto bought = EventsNamed(CustomEventKeys::INCREMENTAL_PRESS_COUNT_PURCHASED);
  ASSERT_EQ(bought.size(), 2u);
  // The second event belongs to the coin purchase, after the rewarded one had taken the level from
  // 1 to 2.
  EXPECT_EQ(Param(bought[1], "upgrade_level").AsInt(), 3);
}

TEST_F(ProgressionTest, LevelEndPurchasesReportTheirOwnLevel) {
  ProgressionGame& game = Start();
  // FirePower gets a level far from FireRate's, so an event filled from the wrong record would not
  // show the expected 2.
  game.Incrementals->GetLevelEndIncrementalData(LevelEndIncrementalTypes::FirePower)->Level = 5;
  int heard = 0;
  // Adds 1 only when the type is FireRate, so an event with another type leaves the count at 0.
  auto sub = game.Incrementals->OnLevelEndIncrementalPurchased.Subscribe(
      [&](LevelEndIncrementalTypes type, int) { heard += type == LevelEndIncrementalTypes::FireRate; });

  ASSERT_TRUE(game.Incrementals->LevelEndIncrementalPurchased(LevelEndIncrementalTypes::FireRate, 0));

  EXPECT_EQ(heard, 1);
  const auto rate = EventsNamed(CustomEventKeys::LEVEL_END_INC_FIRE_RATE_PURCHASED);
  ASSERT_EQ(rate.size(), 1u);
  EXPECT_EQ(Param(rate[0], "upgrade_level").AsInt(), 2);
  EXPECT_EQ(Param(rate[0], "is_rwd").AsInt(), 1);
  EXPECT_TRUE(EventsNamed(CustomEventKeys::LEVEL_END_INC_FIRE_POWER_PURCHASED).empty());
  const auto completed = EventsNamed(CustomEventKeys::RW_AD_COMPLETED);
  ASSERT_EQ(completed.size(), 1u);
  EXPECT_EQ(Param(completed[0], "type").AsText(), "level_end_inc_fire_rate");
  EXPECT_EQ(game.Ads->GetRwdEffectLevel(RwdEffectType::IncrementalStartValue), 1);
}

// The limit is reached when Level equals MaxLevel: with a limit of 5, level 4 can still be bought
// and level 5 has no price. Callers must handle the missing value and not take it for a price of
// 0, which means a rewarded purchase.
TEST_F(ProgressionTest, AnUpgradeAtItsMaxLevelHasNoPrice) {
  ProgressionGame& game = Start();
  IncrementalData* income = game.Incrementals->GetIncrementalData(IncrementalTypes::Income);
  income->MaxLevel = 5;
  income->Level = 4;
  EXPECT_FALSE(game.Incrementals->IsMaxLevel(IncrementalTypes::Income));
  EXPECT_TRUE(game.Incrementals->GetPrice(IncrementalTypes::Income).has_value());
  income->Level = 5;
  EXPECT_TRUE(game.Incrementals->IsMaxLevel(IncrementalTypes::Income));
  EXPECT_FALSE(game.Incrementals->GetPrice(IncrementalTypes::Income).has_value());
  // -1 has no limit however high the level.
  income->MaxLevel = -1;
  income->Level = 500;
  EXPECT_TRUE(game.Incrementals->GetPrice(IncrementalTypes::Income).has_value());
}

TEST_F(ProgressionTest, APurchaseWithoutARecordTakesNothing) {
  ProgressionGame& game = Start();
  ErrorLines errors;
  // The other records move up one place, so a lookup by position would now find PressCount. The
  // null below shows that records are found by their type.
  game.Data().IncrementalData.erase(game.Data().IncrementalData.begin());  // no Income record left
  const int coins = game.Players->GetTotalCoinCount();
  EXPECT_EQ(game.Incrementals->GetIncrementalData(IncrementalTypes::Income), nullptr);
  // The cost is not 0, so coins taken before the record was looked up would show in the total.
  EXPECT_FALSE(game.Incrementals->IncrementalPurchased(IncrementalTypes::Income, 100));
  EXPECT_EQ(game.Players->GetTotalCoinCount(), coins);
  EXPECT_TRUE(errors.Contains("Income"));
}

TEST_F(ProgressionTest, FirstStartRecordsComeFromOneSource) {
  ProgressionGame& game = Start();
  const UpgradeDefinitions& starting = game.Json->StartingUpgrades;
  ASSERT_EQ(game.Incrementals->IncrementalDataList.size(), starting.IncrementalDataList.size());
  ASSERT_EQ(game.Data().IncrementalData.size(), 3u);
  ASSERT_EQ(game.Data().LevelEndIncrementalData.size(), 2u);
  for (std::size_t i = 0; i < 3; ++i) {
    // The records are stored in the order of the enum values, starting from 0.
    EXPECT_EQ(game.Data().IncrementalData[i].Type, static_cast<IncrementalTypes>(i));
    EXPECT_EQ(game.Incrementals->IncrementalDataList[i].Name, starting.IncrementalDataList[i].Name);
  }

  // Lists emptied later (a record written by an older game) are filled from
  // the manager's definitions and saved; a list that has records stays.
  game.Data().IncrementalData[1].Level = 7;
  game.Data().LevelEndIncrementalData.clear();
  game.Incrementals->InitializeCustomOptions();
  EXPECT_EQ(game.Data().IncrementalData[1].Level, 7);
  ASSERT_EQ(game.Data().LevelEndIncrementalData.size(), 2u);
  EXPECT_EQ(game.Data().LevelEndIncrementalData[1].Type, LevelEndIncrementalTypes::FireRate);
  // Looks in the stored text and not in memory, because the filled list must also be saved. The
  // quotes make it match the complete name.
  EXPECT_NE(Store().GetString("PlayerData", "").find("\"Fire Rate\""), std::string::npos);
}

// OnValidate returns the number of wrong definitions and reports each by name. Only CostList
// upgrades are held to the rule that MaxLevel equals the number of costs, so the definitions pass
// unchanged at first.
TEST_F(ProgressionTest, DefinitionCheckNamesCostListUpgradesWithAWrongMaxLevel) {
  ProgressionGame& game = Start();
  ErrorLines errors;
  IncrementalManager& m = *game.Incrementals;
  EXPECT_EQ(m.OnValidate(), 0);
  m.IncrementalDataList[0].IncrementalUpdateType = IncrementalUpdateType::CostList;
  m.IncrementalDataList[0].MaxLevel = 3;
  m.IncrementalDataList[0].CostList = {100, 200, 300};
  EXPECT_EQ(m.OnValidate(), 0);
  m.LevelEndIncrementalDataList[1].IncrementalUpdateType = IncrementalUpdateType::CostList;
  // Four levels against two costs is the one mismatch; Income with three of each stays valid and
  // must not be named.
  m.LevelEndIncrementalDataList[1].MaxLevel = 4;
  m.LevelEndIncrementalDataList[1].CostList = {100, 200};
  EXPECT_EQ(m.OnValidate(), 1);
  EXPECT_TRUE(errors.Contains("Fire Rate Incremental's MAX Level count is NOT equal to CostList count"));
  EXPECT_FALSE(errors.Contains("Income Incremental's"));
}

// With the multiplier, the price is InitialCost x Multiplier to the power (Level - 1), cut to a
// whole number. Level 4 gives 337.5 and so 337, where the rounding of the other upgrades would
// give 338. Level 5 gives 506.25 and so 506; multiplying the already cut 337 would give only 505.
TEST_F(ProgressionTest, MergePriceAndPurchase) {
  ProgressionGame& game = Start();
  // A reference to the live record, so the changes below take effect in the next price call.
  IncrementalMergeData& merge = *game.Incrementals->GetIncrementalMergeData();
  merge.InitialCost = 100;
  merge.UseMultiplier = true;
  merge.Multiplier = 1.5f;
  const int expected[] = {100, 150, 225, 337, 506};  // truncated toward zero
  for (int level = 1; level <= 5; ++level) {
    merge.Level = level;
    EXPECT_EQ(game.Incrementals->GetIncrementalMergePrice(), expected[level - 1]) << "level " << level;
  }
  merge.UseMultiplier = false;
  // Without the multiplier the list is read at Level - 1: level 2 costs 20, and level 3 is past
  // the end and has no price.
  merge.CostList = {10, 20};
  merge.Level = 2;
  EXPECT_EQ(game.Incrementals->GetIncrementalMergePrice(), 20);
  merge.Level = 3;
  EXPECT_FALSE(game.Incrementals->GetIncrementalMergePrice().has_value());

  merge.Level = 1;
  game.Players->CoinCountUpdated(500 - game.Players->GetTotalCoinCount());
  int paid = -1;
  auto sub = game.Incrementals->OnMergePurchased.Subscribe([&](int cost) { paid = cost; });
  // The amount taken is the one passed in, so 500 coins become 490, and the level goes up by one.
  game.Incrementals->MergePurchased(10);
  EXPECT_EQ(paid, 10);
  EXPECT_EQ(game.Players->GetTotalCoinCount(), 490);
  EXPECT_EQ(game.Incrementals->GetIncrementalMergeData()->Level, 2);
}

}  // namespace
}  // namespace progressiontest
