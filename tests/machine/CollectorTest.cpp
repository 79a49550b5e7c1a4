// The collector taking banknotes off the track and flying them through the pipe,
// and the other ways a banknote leaves the track (enemy pipes, floors).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "MachineFixture.h"
#include "core/TAGS.h"
#include "machine/IEnemyPipe.h"
#include "machine/IMoneyFloor.h"
#include "platform/render/WorldText.h"

using namespace machinetest;

namespace {

struct FakeEnemyPipe : engine::Component, IEnemyPipe {
  std::vector<MoneyObject*> Taken;
  bool CollectedWhenHanded = false;
  bool VolumeOffWhenHanded = false;
  void OnInteract(MoneyObject* money) override {
    CollectedWhenHanded = money->Collected;
    VolumeOffWhenHanded = !money->Volume->Enabled();
    Taken.push_back(money);
  }
};

struct FakeFloor : IMoneyFloor {
  std::vector<MoneyObject*> MoneyObjects;
  void RemoveMoneyObject(MoneyObject* money) override { std::erase(MoneyObjects, money); }
};

}  // namespace

class CollectorTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    Start();
    milestone = Scene.CreateNode("Milestone")->AddComponent<StackMilestone>();
    milestone->Initialize(Gm);
    silo = milestone->Value;  // the silo starts at the threshold of its start level
  }

  MoneyObject* Lay(float x, float z, int value) {
    auto* m = Pools->SpawnItem<MoneyObject>(ObjectTypes::Money, {x, 0.02f, z});
    m->Increase(value, true);
    return m;
  }

  // Drives the runner forward, so the collector 9 behind it sweeps the track;
  // stops early once until() holds.
  void Drive(float fromZ, float toZ, const std::function<bool()>& until = nullptr) {
    for (float z = fromZ; z < toZ; z += 4.5f * FRAME) {
      PlaceRunner(0.0f, z);
      Frame();
      if (until && until()) return;
    }
  }

  StackMilestone* milestone = nullptr;
  float silo = 0.0f;
};

TEST_F(CollectorTest, ACollectedBanknoteCreditsTheActiveMilestoneAndFliesBackToThePool) {
  Runner->ActiveMilestone = milestone;
  M().TotalMoney = 100.0f;
  MoneyObject* note = Lay(3.0f, 30.0f, 7);
  Drive(35.0f, 39.5f);  // the collector reaches z 30
  EXPECT_TRUE(note->Collected);
  Run(0.3f);  // the random wait is at most 0.25 s
  EXPECT_FLOAT_EQ(milestone->Value, silo + 7.0f);
  EXPECT_FLOAT_EQ(M().TotalMoney, 107.0f);  // the milestone passes the credit on to the machine
  EXPECT_EQ(M().DisplayText->Text(), "$107");
  EXPECT_FALSE(note->Volume->Enabled());
  EXPECT_EQ(note->GetNode()->LocalScale(), glm::vec3(MoneyObject::COLLECTED_SCALE));
  EXPECT_TRUE(note->IsFlying());
  EXPECT_TRUE(note->IsActive);
  Run(2.2f);  // 1.2 s through the pipe and the 0.75 s last leg to the far end
  EXPECT_FALSE(note->IsActive);
  EXPECT_FLOAT_EQ(milestone->Value, silo + 7.0f);  // credited once
}

TEST_F(CollectorTest, WithoutAMilestoneABanknoteIsFlownButCreditedNowhere) {
  MoneyObject* note = Lay(-2.0f, 30.0f, 9);
  const float money = M().TotalMoney;
  Drive(35.0f, 39.5f);
  Run(2.6f);
  EXPECT_FALSE(note->IsActive);
  EXPECT_FLOAT_EQ(milestone->Value, silo);
  EXPECT_FLOAT_EQ(M().TotalMoney, money);
}

TEST_F(CollectorTest, TheFlightFollowsTheWaypointsAndItsLastLegLastsByDistance) {
  EXPECT_FLOAT_EQ(Collector::LastLegDuration(100.0f, 0.0f), 0.75f);
  EXPECT_FLOAT_EQ(Collector::LastLegDuration(150.0f, 100.0f), 0.5f);
  EXPECT_FLOAT_EQ(Collector::LastLegDuration(-5.0f, 0.0f), 0.0f);

  // The far end 30 ahead of the collector: a 0.3 s last leg, 1.5 s in all.
  Collector& collector = *Parts.Collector;
  collector.Fourth->SetPosition({-5.2f, 2.4f, collector.GetNode()->Position().z + 30.0f});
  MoneyObject* note = Lay(0.0f, 5.0f, 3);
  note->Collect();
  const glm::vec3 waypoints[] = {collector.Zero->Position(), collector.First->TransformPoint({0.0f, 0.0f, 1.05f}),
                                 collector.Second->Position(), collector.Third->Position(),
                                 collector.Fourth->Position()};
  float closest[5] = {1e9f, 1e9f, 1e9f, 1e9f, 1e9f};
  std::vector<engine::Node*> parents;
  float returnedAt = -1.0f;
  for (int frame = 1; frame <= 120 && returnedAt < 0.0f; ++frame) {
    Frame();
    if (!note->IsActive) {
      returnedAt = static_cast<float>(frame) * FRAME;
      break;
    }
    if (parents.empty() || parents.back() != note->GetNode()->Parent()) parents.push_back(note->GetNode()->Parent());
    for (int w = 0; w < 5; ++w)
      closest[w] = std::min(closest[w], glm::length(note->GetNode()->Position() - waypoints[w]));
  }
  for (int w = 0; w < 4; ++w) EXPECT_LT(closest[w], 0.02f) << "waypoint " << w;
  EXPECT_LT(closest[4], 0.2f);  // reached in the frame it goes back to the pool
  EXPECT_EQ(parents,
            (std::vector<engine::Node*>{nullptr, collector.Zero, collector.First, collector.GetNode()->Parent()}));
  EXPECT_NEAR(returnedAt, 1.5f, 2.5f * FRAME);

  // Behind the collector the last leg takes no time.
  collector.Fourth->SetPosition({-5.2f, 2.4f, collector.GetNode()->Position().z - 10.0f});
  MoneyObject* other = Lay(0.0f, 5.0f, 3);
  other->Collect();
  Run(1.25f);
  EXPECT_FALSE(other->IsActive);
}

TEST_F(CollectorTest, AGreyBanknoteIsLeftLyingUntilAStampWakesIt) {
  Runner->ActiveMilestone = milestone;
  SetPressCountLevel(2);
  MoneyObject* stamped = Lay(0.575f, 30.0f, 5);
  stamped->SetGray();
  MoneyObject* passive = Lay(3.0f, 30.0f, 5);
  passive->SetGray();
  PlaceRunner(0.0f, 30.0f);
  Frame();
  M().StampMoney();  // the right slot of row 1 stands over the first one
  EXPECT_FALSE(stamped->IsGray);
  Drive(30.0f, 40.0f);
  Run(2.5f);
  EXPECT_FALSE(stamped->IsActive);
  EXPECT_FLOAT_EQ(milestone->Value, silo + 7.0f + 3 * 2.0f);  // and the three fresh banknotes of that stamp
  EXPECT_TRUE(passive->IsActive);
  EXPECT_FALSE(passive->Collected);
  EXPECT_TRUE(passive->IsGray);
}

TEST_F(CollectorTest, ABanknoteThatGoesBackToThePoolWhileWaitingIsNotFlown) {
  Runner->ActiveMilestone = milestone;
  MoneyObject* note = Lay(0.0f, 30.0f, 4);
  Drive(35.0f, 39.5f, [note] { return note->Collected; });
  ASSERT_TRUE(note->Collected);
  Pools->DeSpawnItem(note);  // its floor went away meanwhile
  MoneyObject* reused = Lay(0.0f, 80.0f, 6);
  ASSERT_EQ(reused, note);
  Run(0.5f);
  EXPECT_FALSE(reused->IsFlying());
  EXPECT_TRUE(reused->IsActive);
  EXPECT_FLOAT_EQ(milestone->Value, silo);
}

TEST_F(CollectorTest, AnEnemyPipeTakesABanknoteThatIsThenNeverCollected) {
  Runner->ActiveMilestone = milestone;
  engine::Node* pipeNode = Scene.CreateNode("EnemyPipe");
  auto* pipe = pipeNode->AddComponent<FakeEnemyPipe>();
  engine::Node* mouth = AddBox("Mouth", LAYERS::OBSTACLE, {2.0f, 0.0f, 30.0f}, {1.0f, 1.0f, 1.0f}, true, pipeNode);
  mouth->SetTag(TAGS::ENEMY_PIPE);
  MoneyObject* note = Lay(2.0f, 30.0f, 8);
  Frame();
  ASSERT_EQ(pipe->Taken, (std::vector<MoneyObject*>{note}));
  EXPECT_TRUE(pipe->CollectedWhenHanded);
  EXPECT_TRUE(pipe->VolumeOffWhenHanded);
  Drive(35.0f, 40.0f);
  Run(0.5f);
  EXPECT_FLOAT_EQ(milestone->Value, silo);
  EXPECT_TRUE(note->IsActive);  // the pipe's to return
}

TEST_F(CollectorTest, ABanknoteLeavingTheTrackLeavesItsFloorsList) {
  FakeFloor floor;
  MoneyObject* note = Lay(1.0f, 30.0f, 5);
  MoneyObject* other = Lay(-1.0f, 30.0f, 5);
  note->Floor = &floor;
  other->Floor = &floor;
  floor.MoneyObjects = {note, other};
  Drive(35.0f, 39.5f);
  Run(2.5f);
  EXPECT_TRUE(floor.MoneyObjects.empty());
  EXPECT_EQ(note->Floor, nullptr);
}
