// The silo levels and their labels, the pipe factor, the stacking area's fill
// against the marks, and the chest's looks.
#include "tests/minigame/MiniGameWorld.h"

namespace minigametest {
namespace {

// Fixture that builds its milestone on the first call of Stop(), not in a set-up step, so that a
// test can change remote values before the milestone exists.
class MilestoneTest : public MiniGameTest {
 public:
  // One milestone with two open cells (the middle one blocked).
  Milestone& Stop() {
    // Later calls return the same milestone, so the helpers below can call Stop() freely without
    // adding a second level or starting the game again.
    if (!mStop) {
      mStop = AddLevel({30.0f}, {{true, false, true}}).front();
      Start();
    }
    return *mStop;
  }
  // A missing label becomes a readable text, so the comparison fails with a message instead of
  // dereferencing null.
  static std::string Text(const engine::WorldText* t) { return t ? t->Text() : "<none>"; }
  int ShownSiloParts() {
    int n = 0;
    // ActiveSelf is the part's own flag, so the count tells what the silo switched on, whatever
    // the state of the parents.
    for (const engine::Node* part : Stop().Silo->Levels) n += part->ActiveSelf() ? 1 : 0;
    return n;
  }

 private:
  Milestone* mStop = nullptr;
};

// Silo levels count from 0 while the chest, the gun and the star labels count from 1, so silo
// level 1 goes with chest and gun level 2.
TEST_F(MilestoneTest, ThresholdOfLevelOneIsReachedAtExactlyOneThousand) {
  Milestone& m = Stop();
  ASSERT_EQ(m.GetCurrentLevel(), 0);
  EXPECT_EQ(Text(m.BarText), "$0 / $1000");
  EXPECT_EQ(Text(m.LeftStarText), "1");
  EXPECT_EQ(Text(m.RightStarText), "2");

  // One short of the threshold and then exactly on it: 999 leaves level 0, and 999 + 1 = 1000 is
  // enough for level 1.
  m.UpdateValue(999.0f, true);
  EXPECT_EQ(m.GetCurrentLevel(), 0);
  EXPECT_EQ(ShownSiloParts(), 0);
  EXPECT_EQ(Text(m.DisplayText), "$999");

  m.UpdateValue(1.0f, true);
  EXPECT_EQ(m.GetCurrentLevel(), 1);
  EXPECT_EQ(ShownSiloParts(), 1);
  EXPECT_EQ(m.Chest->GetLevel(), 2);
  EXPECT_EQ(m.MoneyGun->Level, 2);
  // The bar counts from the current threshold to the next. With thresholds of 1000 and 3000 it
  // spans 2000, so a total of 1000 shows $0 and a total of 1500 shows $500, a fill of 500 / 2000 =
  // 0.25.
  EXPECT_EQ(Text(m.BarText), "$0 / $2000");
  EXPECT_FLOAT_EQ(m.BarImage->FillAmount(), 0.0f);

  // Money past a threshold shows on the bar of the new level.
  m.UpdateValue(500.0f, true);
  EXPECT_EQ(Text(m.BarText), "$500 / $2000");
  EXPECT_FLOAT_EQ(m.BarImage->FillAmount(), 0.25f);
}

TEST_F(MilestoneTest, ALargeAmountClimbsSeveralLevelsAndNeverPassesNine) {
  Milestone& m = Stop();
  m.UpdateValue(16000.0f, true);
  EXPECT_EQ(m.GetCurrentLevel(), 5);
  // The total is now far above the level 9 threshold of 400000, yet the level stops there, because
  // the threshold after it is the largest int.
  m.UpdateValue(1.0e7f, true);
  EXPECT_EQ(m.GetCurrentLevel(), 9);
  EXPECT_EQ(m.MoneyGun->Level, 10);
  EXPECT_EQ(ShownSiloParts(), 9);
  // The default list has ten entries: level 9 still shows its bar, never "LEVEL MAX".
  EXPECT_EQ(Text(m.LeftStarText), "10");
  EXPECT_EQ(Text(m.RightStarText), "11");
  EXPECT_NE(Text(m.BarText), "LEVEL MAX");
}

TEST_F(MilestoneTest, LevelMaxOnlyWhenTheStartLevelIsBeyondAShortList) {
  // Set before the first Stop(), so the milestone starts with this list. Its three entries are the
  // thresholds of levels 0, 1 and 2.
  SetRemote("SiloUnlockAmountList", "0,1000,3000");
  Milestone& m = Stop();
  // The last listed level still has a bar (towards a threshold never reached).
  m.UpdateValue(1.0e6f, true);
  EXPECT_EQ(m.GetCurrentLevel(), 2);
  EXPECT_NE(Text(m.BarText), "LEVEL MAX");

  // Collecting money stops at level 2, the last index of the list. A start level of 3 lies one
  // past it, and Reset takes it as it is, which is how the LEVEL MAX text is reached.
  Data().MoneyGunStartLevel = 3;
  m.Reset();
  EXPECT_EQ(m.GetCurrentLevel(), 3);
  EXPECT_EQ(Text(m.BarText), "LEVEL MAX");
  EXPECT_EQ(Text(m.LeftStarText), "3");
  EXPECT_EQ(Text(m.RightStarText), "MAX");

  Data().MoneyGunStartLevel = 1;
  m.Reset();
  EXPECT_EQ(m.GetCurrentLevel(), 1);
  EXPECT_FLOAT_EQ(m.Value, 1000.0f);  // the silo starts on its start level's threshold
  EXPECT_EQ(Text(m.BarText), "$0 / $2000");
}

TEST_F(MilestoneTest, DoublePressAndTheRewardedEffectRaiseTheThresholds) {
  Milestone& m = Stop();
  EXPECT_EQ(m.CalculateLevelValue(0), 0);
  EXPECT_EQ(m.CalculateLevelValue(1), 1000);
  EXPECT_EQ(m.CalculateLevelValue(9), 400000);
  // A level past the list has the largest int as its threshold.
  EXPECT_EQ(m.CalculateLevelValue(10), std::numeric_limits<int>::max());

  m.ActivateDoublePress();
  // The double press multiplies the threshold by 2.7, so 1000 becomes 2700 and a total of 2699 is
  // still level 0.
  EXPECT_EQ(m.CalculateLevelValue(1), 2700);
  m.UpdateValue(2699.0f, true);
  EXPECT_EQ(m.GetCurrentLevel(), 0);
  m.DeactivateDoublePress();
  EXPECT_EQ(m.CalculateLevelValue(1), 1000);

  // The double press is off again by now, so this shows the rewarded effect alone: one step adds 7
  // percent, giving 1000 * 1.07 = 1070 and 3000 * 1.07 = 3210.
  Gm->AdsManager->IncreaseRwdEffectLevel(RwdEffectType::Milestone);
  EXPECT_EQ(m.CalculateLevelValue(1), 1070);
  EXPECT_EQ(m.CalculateLevelValue(2), 3210);
}

TEST_F(MilestoneTest, PipeLevelAndBoostScaleCollectedMoneyAndCreditTheMachine) {
  Milestone& m = Stop();
  Data().PipeObjectLevel = 2;
  Runner->IsPipeBoostActive = true;
  // The machine may already hold money, so the checks use the difference from this value.
  const float machineBefore = Runner->Machine->TotalMoney;
  // With false the amount counts as collected money: pipe level 2 and the boost together make a
  // factor of 1.105, and the scaled 1105, not the raw 1000, goes to both the silo and the machine.
  m.UpdateValue(1000.0f, false);
  EXPECT_NEAR(m.Value, 1105.0f, 0.01f);
  EXPECT_NEAR(Runner->Machine->TotalMoney - machineBefore, 1105.0f, 0.01f);

  // The machine's own money poured in at the start is not credited twice.
  m.UpdateValue(1000.0f, true);
  EXPECT_NEAR(Runner->Machine->TotalMoney - machineBefore, 1105.0f, 0.01f);
}

// Each open cell counts as four stacks, so two cells are full at eight. Against marks of 0.6 and
// 0.95, 4 / 8 = 50% passes neither, 5 / 8 = 62.5% passes the first, 7 / 8 = 87.5% is still short
// of the second and 8 / 8 reaches it.
TEST_F(MilestoneTest, TwoOpenAreasFillAtEightStacksPassingTheMarksOnTheWay) {
  Milestone& m = Stop();
  ASSERT_EQ(m.GetStackableAreaCount(), 2);
  m.SetDisplayPoints(0.6f, 0.95f);
  Players->ResetMilestoneReachPoint();  // as each mini game starts
  std::vector<BankrollObject*> stacks;
  for (int i = 0; i < 9; ++i)
    stacks.push_back(Pools->SpawnItem<BankrollObject>(ObjectTypes::Bankroll, {0.0f, 0.0f, 35.0f}));

  struct Step {
    int stacks;
    bool average;
    bool best;
    const char* status;
    const char* ratio;
  };
  const Step steps[] = {{4, false, false, "UNDER AVERAGE", "50.0%"},
                        {5, true, false, "OVER AVERAGE", "62.5%"},
                        {7, true, false, "OVER AVERAGE", "87.5%"},
                        {8, true, true, "BEST", "100.0%"},
                        {9, true, true, "BEST", "100.0%"}};
  int added = 0;
  for (const Step& step : steps) {
    // The step's number is a running total, so each step adds just the stacks still lacking. Coins
    // and stacks are reported by separate calls, and nine stacks of 10 give the $90 checked below.
    while (added < step.stacks) {
      m.UpdateStackCoin(10);
      m.AddBankrollObject(stacks[static_cast<std::size_t>(added++)]);
    }
    SCOPED_TRACE(step.stacks);
    EXPECT_EQ(Players->IsAverageReached(), step.average);
    EXPECT_EQ(Players->IsBestReached(), step.best);
    EXPECT_EQ(m.MiniGameDisplay->GetNode()->Find("StatusText")->GetComponent<engine::Text>()->GetText(), step.status);
    EXPECT_EQ(Text(m.RatioText), step.ratio);
  }
  // Nine stacks would be 9 / 8, but the ratio is capped at 1.
  EXPECT_FLOAT_EQ(m.GetAreaFillRatio(), 1.0f);
  EXPECT_EQ(m.StackedCoinCount, 90);
  EXPECT_EQ(Text(m.CoinCountText), "$90");

  // A stack added twice counts once; one that leaves lowers the fill again.
  m.AddBankrollObject(stacks[0]);
  EXPECT_EQ(m.StackedMoneys.size(), 9u);
  // The cap hides no stacks: taking three from the nine leaves six, and 6 / 8 = 75%. Counting down
  // from the capped eight would give 62.5%.
  for (int i = 0; i < 3; ++i) m.RemoveBankrollObject(stacks[static_cast<std::size_t>(i)]);
  EXPECT_EQ(Text(m.RatioText), "75.0%");
  EXPECT_TRUE(Players->IsBestReached());  // flags are never cleared by the area

  // Leaving the milestone empties the area.
  m.DeActivate();
  EXPECT_TRUE(m.StackedMoneys.empty());
  EXPECT_EQ(m.StackedCoinCount, 0);
  EXPECT_EQ(Text(m.RatioText), "0.0%");
  // The list is emptied at once, but the bundles themselves are counted after a second of running.
  Run(1.0f);
  EXPECT_EQ(Bundles().size(), 3u);  // only the three taken out by hand are left
}

TEST_F(MilestoneTest, AnEmptyAreaPassesNoMarkEvenBeforeTheMarksAreSet) {
  Milestone& m = Stop();
  // A milestone resets before the level gives it its marks: both are still 0.
  m.SetDisplayPoints(0.0f, 0.0f);
  Players->ResetMilestoneReachPoint();
  m.UpdateStackCoin(0);
  EXPECT_FALSE(Players->IsAverageReached());
  EXPECT_FALSE(Players->IsBestReached());
  // The first stack passes them.
  m.AddBankrollObject(Pools->SpawnItem<BankrollObject>(ObjectTypes::Bankroll, {0.0f, 0.0f, 35.0f}));
  EXPECT_TRUE(Players->IsBestReached());
}

TEST_F(MilestoneTest, DisplayCoinTextCarriesTheMultiplierOfTheMarkReached) {
  Milestone& m = Stop();
  m.SetDisplayPoints(0.6f, 0.95f);
  MiniGameDisplay& d = *m.MiniGameDisplay;
  // Reads the label afresh on each call, so a text needed later is stored before the next
  // SetCoinTexts replaces it.
  auto current = [&] { return d.CurrentText->GetText(); };
  EXPECT_EQ(current(), "0%");
  EXPECT_EQ(d.AverageText->GetText(), "x1.2");
  EXPECT_EQ(d.BestText->GetText(), "x2");
  d.SetCoinTexts(100.0f);
  const std::string plain = current();
  // Each mark is followed by SetCoinTexts with the same base amount. The multipliers replace each
  // other and do not stack: 100 * 1.2 = 120 after the average, then 100 * 2 = 200 after the best,
  // not 240.
  d.OnPassedAverage();
  d.SetCoinTexts(100.0f);
  const std::string average = current();
  d.OnPassedBest();
  d.SetCoinTexts(100.0f);
  EXPECT_EQ(plain, Utilities::ToCoinString(100.0f));
  EXPECT_EQ(average, Utilities::ToCoinString(120.0f));
  EXPECT_EQ(current(), Utilities::ToCoinString(200.0f));
  EXPECT_FALSE(d.Best->GetNode()->ActiveSelf());
  // New marks start the visit over.
  m.SetDisplayPoints(0.5f, 0.9f);
  EXPECT_FALSE(d.BestPassed());
  EXPECT_TRUE(d.Best->GetNode()->ActiveSelf());
  EXPECT_EQ(d.StatusText->GetText(), "UNDER AVERAGE");
}

TEST_F(MilestoneTest, ChestPastItsListShowsEveryPartWithTheFirstMaterial) {
  Chest& chest = *Scene.CreateNode("Chest")->AddComponent<Chest>();
  // The checks compare materials by address; the colours play no part in them.
  const engine::Material first("First", glm::vec4(1.0f));
  const engine::Material second("Second", glm::vec4(0.5f));
  const engine::Material third("Third", glm::vec4(0.2f));
  for (const engine::Material* material : {&first, &second, &third}) {
    engine::Node* part = Scene.CreateNode("Part", chest.GetNode());
    part->AddComponent<engine::MeshRenderer>();
    // Parts start hidden, so a part found active was switched on by SetLevel.
    part->SetActive(false);
    chest.ChestLevels.push_back({{part}, material});
  }
  auto material = [&](int i) {
    return chest.ChestLevels[static_cast<std::size_t>(i)]
        .LevelParts[0]
        ->GetComponent<engine::MeshRenderer>()
        ->SharedMaterial;
  };
  auto shown = [&](int i) { return chest.ChestLevels[static_cast<std::size_t>(i)].LevelParts[0]->ActiveSelf(); };

  // Chest levels count from 1: level 2 shows the first two parts, and the first part takes the
  // material of the second entry, not its own.
  chest.SetLevel(2);
  EXPECT_TRUE(shown(0));
  EXPECT_TRUE(shown(1));
  EXPECT_FALSE(shown(2));
  EXPECT_EQ(material(0), &second);

  // Level 5 is past the three entries. Every part is shown with the first entry's material, while
  // GetLevel still reports 5 rather than a value cut to the list.
  chest.SetLevel(5);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(shown(i));
    EXPECT_EQ(material(i), &first);
  }
  chest.SetLevel(0);  // ignored
  EXPECT_EQ(chest.GetLevel(), 5);
}

TEST_F(MilestoneTest, ActivationPutsTheAreaOnTheBundleGridAndLeavingTakesItBack) {
  Milestone& m = Stop();
  // Kept because activation moves the milestone along z to a multiple of the bundle width, and
  // SetForReUse must bring back exactly this position.
  const float z = m.GetNode()->Position().z;
  m.Activate();
  const float shifted = m.GetNode()->Position().z;
  EXPECT_NEAR(std::fmod(shifted, Constants::BANKROLL_WIDTH), 0.0f, 1e-3f);
  EXPECT_GT(shifted, z);
  // The gun's way to its play position and the opening of the chest take time, so both are checked
  // after 1.2 seconds.
  Run(1.2f);
  EXPECT_NEAR(glm::distance(m.MoneyGun->GetNode()->Position(), m.GunPlayTransform->Position()), 0.0f, 1e-3f);
  EXPECT_GT(m.Chest->Up->LocalEulerAngles().x, 1.0f);

  // No frames run after this call: the milestone and the gun must be back in place at once.
  m.SetForReUse();
  EXPECT_FLOAT_EQ(m.GetNode()->Position().z, z);
  EXPECT_NEAR(glm::distance(m.MoneyGun->GetNode()->Position(), m.GunDefaultTransform->Position()), 0.0f, 1e-3f);
  EXPECT_NEAR(m.MoneyGun->Gun->LocalPosition().z, -0.85f, 1e-5f);
}

TEST_F(MilestoneTest, ABundleCountsOnTheAreaButNotOnTheRoadBesideIt) {
  Milestone& m = Stop();
  // The road of a level: solid, its top level with the area's floor.
  engine::Node* road = Scene.CreateNode("Road");
  road->SetLayer(LAYERS::PLATFORM);
  // The box is 0.2 high and centred at -0.1, so its top is at height 0; along z it reaches from 0
  // to 60.
  road->SetPosition({0.0f, -0.1f, 30.0f});
  auto* box = road->AddComponent<engine::BoxCollider>();
  box->SetSize({9.2f, 0.2f, 60.0f});
  box->SetIsTrigger(false);
  // Assigned by hand, since this test never calls Activate.
  Runner->ActiveMilestone = &m;
  // The blocked middle cell is in the list too, so the open cells are 0 and 2. The ASSERT guards
  // the indexing below.
  ASSERT_EQ(m.AreaObstacles.size(), 3u);
  const glm::vec3 open = m.AreaObstacles[0]->Position();
  const glm::vec3 last = m.AreaObstacles[2]->Position();
  // Drops a bundle worth 10 from a height of 3 to 0.25. The value is set before Place, so it is
  // known when the bundle is counted.
  auto shoot = [&](float x, float z) {
    auto* b = Pools->SpawnItem<BankrollObject>(ObjectTypes::Bankroll, {x, 3.0f, z}, m.GetNode());
    b->SetValue(10);
    b->Place({x, 0.25f, z});
    return b;
  };
  BankrollObject* onArea = shoot(open.x, open.z);
  BankrollObject* beside = shoot(last.x + 2.0f, last.z);  // a cell and more past the area's edge
  Run(0.4f);
  EXPECT_FALSE(onArea->Wrong);
  EXPECT_TRUE(beside->Wrong) << "a bundle on the road missed the area";
  // The bundle beside the area must add neither a stack nor its 10 coins.
  EXPECT_EQ(m.StackedMoneys, (std::vector<BankrollObject*>{onArea}));
  EXPECT_EQ(m.StackedCoinCount, 10);
}

}  // namespace
}  // namespace minigametest
