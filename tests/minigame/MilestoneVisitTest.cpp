// A whole run through two milestones: the stop, the gun shooting until its aim
// meets the finish line, the message, the run resuming towards the next
// milestone, and after the last one the machine holding the stacked money.
#include "tests/minigame/MiniGameWorld.h"

namespace minigametest {
namespace {

class MilestoneVisitTest : public MiniGameTest {
 public:
  void SetUp() override {
    MiniGameTest::SetUp();
    Stops = AddLevel({20.0f, 50.0f}, {{true, true, true}, {true, false, true}});
    Start();
    for (Milestone* m : Stops) m->SetDisplayPoints(0.3f, 0.6f);
    mMessages = Runner->OnMilestoneMessage.Subscribe([this](MilestoneStatus s) { Messages.push_back(s); });
    mStarted = Gm->OnMiniGameStarted.Subscribe([this] { ++Started; });
    mFinished = Gm->OnMiniGameFinished.Subscribe([this] { ++Finished; });
  }

  std::vector<Milestone*> Stops;
  std::vector<MilestoneStatus> Messages;
  int Started = 0;
  int Finished = 0;

 private:
  engine::Subscription mMessages;
  engine::Subscription mStarted;
  engine::Subscription mFinished;
};

TEST_F(MilestoneVisitTest, TwoVisitsEndWithTheStackedMoneyInTheMachine) {
  Milestone* first = Stops[0];
  Milestone* second = Stops[1];
  const glm::vec3 firstHome = first->GetNode()->Position();
  const glm::vec3 secondHome = second->GetNode()->Position();
  Runner->StartGame();
  ASSERT_EQ(Runner->ActiveMilestone, first);

  // The run fills the silo on the way.
  ASSERT_TRUE(RunUntil([&] { return Runner->IsOnMilestone(); }, 12.0f));
  EXPECT_EQ(Started, 1);
  EXPECT_GT(first->Value, 0.0f);
  EXPECT_FALSE(Runner->CanMoveForward);
  EXPECT_FALSE(first->ColliderObject->ActiveSelf());
  EXPECT_EQ(Runner->GetMoneyGun(), first->MoneyGun);

  // The gun starts after the camera travel and the start delay, and can be steered.
  ASSERT_TRUE(RunUntil([&] { return Runner->CanMiniGameMoveForward; }, 3.0f));
  EXPECT_TRUE(Runner->MiniGameActive);
  EXPECT_TRUE(first->MoneyGun->IsShooting());
  EXPECT_NEAR(Runner->GetNode()->Position().z, first->FinishTransform->Position().z, 1e-3f);
  const float gunX = first->MoneyGun->Gun->Position().x;
  Input->OnMiniGameDrag.Raise({20.0f, 0.0f, 0.0f});
  EXPECT_GT(first->MoneyGun->Gun->Position().x, gunX);
  Input->OnMiniGameDrag.Raise({-20.0f, 0.0f, 0.0f});
  const float pipeZ = Runner->Pipe->Position().z;

  // It creeps forward until its aim meets the finish line.
  ASSERT_TRUE(RunUntil([&] { return !Runner->MiniGameActive; }, 30.0f));
  EXPECT_FALSE(first->MoneyGun->IsShooting());
  EXPECT_GE(first->MoneyGun->ShotCount(), 2);
  Run(0.6f);
  EXPECT_EQ(Finished, 1);
  ASSERT_EQ(Messages.size(), 1u);
  const MilestoneStatus expected = Players->IsBestReached()      ? MilestoneStatus::BestPerformance
                                   : Players->IsAverageReached() ? MilestoneStatus::OverAverage
                                                                 : MilestoneStatus::BelowAverage;
  EXPECT_EQ(Messages[0], expected);
  const int firstVisit = first->StackedCoinCount;
  EXPECT_GT(firstVisit, 0);
  EXPECT_FALSE(first->StackedMoneys.empty());

  // The run resumes: the same milestone is carried to the next stop, the other
  // takes its place, the pipe was pulled forward to the runner.
  EXPECT_TRUE(Runner->CanMoveForward);
  EXPECT_TRUE(first->ColliderObject->ActiveSelf());
  EXPECT_EQ(Runner->ActiveMilestone, first);
  ASSERT_EQ(Runner->LevelMilestones().size(), 1u);
  EXPECT_NEAR(first->GetNode()->Position().z, secondHome.z, 1e-3f);
  EXPECT_NEAR(second->GetNode()->Position().z, firstHome.z, 1e-3f);
  EXPECT_GT(Runner->Pipe->Position().z, pipeZ);
  EXPECT_NEAR(Runner->Pipe->Position().z, Runner->GetNode()->Position().z - 4.0f, 0.2f);
  EXPECT_EQ(first->GetCurrentLevel(), 0);  // reset for the second stop
  EXPECT_FLOAT_EQ(Runner->Machine->TotalMoney, 0.0f);

  // The second (last) stop.
  ASSERT_TRUE(RunUntil([&] { return Runner->IsOnMilestone(); }, 20.0f));
  EXPECT_EQ(Started, 2);
  ASSERT_TRUE(RunUntil([&] { return Finished == 2; }, 40.0f));
  Run(1.0f);  // the last bundles land
  EXPECT_EQ(Messages.size(), 2u);
  EXPECT_EQ(Runner->ActiveMilestone, nullptr);
  EXPECT_TRUE(Runner->LevelMilestones().empty());
  EXPECT_GT(first->StackedCoinCount, firstVisit);
  // Both milestones are back at their own places.
  EXPECT_NEAR(first->GetNode()->Position().z, firstHome.z, 1e-3f);
  EXPECT_NEAR(second->GetNode()->Position().z, secondHome.z, 1e-3f);
  EXPECT_FLOAT_EQ(Runner->Machine->TotalMoney, static_cast<float>(first->StackedCoinCount + second->StackedCoinCount));
}

TEST_F(MilestoneVisitTest, AnAimThatMeetsTheFinishAtOnceEndsTheVisitWithoutAShot) {
  // The finish line just where the gun's aim meets the floor from its play pose.
  Milestone* first = Stops[0];
  first->FinishTransform->SetLocalPosition({0.0f, 0.0f, 3.3f});
  Runner->StartGame();
  ASSERT_TRUE(RunUntil([&] { return Runner->IsOnMilestone(); }, 12.0f));
  ASSERT_TRUE(RunUntil([&] { return Finished == 1; }, 5.0f));
  Run(1.5f);
  EXPECT_EQ(first->MoneyGun->ShotCount(), 0);
  EXPECT_FALSE(first->MoneyGun->IsShooting());
  EXPECT_FALSE(Runner->CanMiniGameMoveForward);
  EXPECT_TRUE(Runner->CanMoveForward);
  EXPECT_EQ(Messages.size(), 1u);
  EXPECT_EQ(Runner->LevelMilestones().size(), 1u);
}

}  // namespace
}  // namespace minigametest
