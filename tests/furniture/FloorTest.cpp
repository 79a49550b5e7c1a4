// Floors and passive floors laying their banknotes, and enemy pipes taking
// banknotes off the track, with the real machine, collector and pools.
#include <vector>

#include "furniture/FurnitureFixture.h"
#include "level/EnemyPipe.h"
#include "level/Floor.h"
#include "level/FloorPassiveMoney.h"
#include "platform/physics/Collider.h"

namespace furnituretest {
namespace {

// The fixed left slot of row 1 prints at (-0.575, 0.02, z) with the runner at (0, 0, z).
constexpr float LEFT_SLOT_X = -0.575f;

LevelFile::Floor FloorFile(SlotType type, int effect, bool passive, const std::vector<glm::vec3>& slots) {
  LevelFile::Floor f;
  f.Type = type;
  f.Effect = effect;
  f.Passive = passive;
  f.Position = {0.0f, 0.0f, 30.0f};
  f.Slots = slots;
  return f;
}

class FloorTest : public FurnitureTest {
 public:
  ::Floor* BuildFloor(const LevelFile::Floor& file) {
    FurnitureBuilders::BuildFloor(Scene, Group("Floors"), file, mFloors);
    engine::Node* node = Group("Floors")->GetChild(mFloors++);
    return node->GetComponent<::Floor>();
  }

 private:
  std::size_t mFloors = 0;
};

struct LayCase {
  SlotType Type;
  bool Passive;
  int Laid;   // banknotes laid on three slots
  int Value;  // each worth
  int Tier;   // the look shown (-1: the grey look)
};

class FloorLays : public FloorTest, public ::testing::WithParamInterface<LayCase> {};

TEST_P(FloorLays, ItsBanknotesAtActivation) {
  const LayCase c = GetParam();
  Start();
  Parts.Collector->GetNode()->SetActive(false);
  const std::vector<glm::vec3> slots = {{-1.15f, 0.02f, 30.0f}, {0.0f, 0.02f, 30.0f}, {1.15f, 0.02f, 30.0f}};
  ::Floor* floor = BuildFloor(FloorFile(c.Type, 5, c.Passive, slots));
  ASSERT_NE(floor, nullptr);
  EXPECT_EQ(dynamic_cast<FloorPassiveMoney*>(floor) != nullptr, c.Passive);
  ASSERT_EQ(floor->Slots.size(), 3u);
  InitializeLevel();
  TheLevel->Activate();
  Frame();

  ASSERT_EQ(floor->MoneyObjects.size(), static_cast<std::size_t>(c.Laid));
  ASSERT_EQ(Banknotes().size(), static_cast<std::size_t>(c.Laid));
  for (std::size_t i = 0; i < floor->MoneyObjects.size(); ++i) {
    MoneyObject* m = floor->MoneyObjects[i];
    EXPECT_EQ(m->Value, c.Value);
    EXPECT_EQ(m->Floor, floor);
    EXPECT_EQ(m->IsGray, c.Tier < 0);
    EXPECT_NEAR(glm::distance(m->GetNode()->Position(), slots[i]), 0.0f, 1e-4f);
    if (c.Tier >= 0) {
      EXPECT_EQ(m->GetOrder(), c.Tier);
      EXPECT_TRUE(m->MoneyObjects[static_cast<std::size_t>(c.Tier)]->ActiveSelf());
    } else {
      EXPECT_TRUE(m->GrayMeshObject->ActiveSelf());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Types, FloorLays,
                         ::testing::Values(LayCase{SlotType::Plus, false, 3, 5, 1},
                                           LayCase{SlotType::Minus, false, 3, -5, MoneyObject::RED_TIER},
                                           LayCase{SlotType::Multiplier, false, 0, 0, 0},
                                           LayCase{SlotType::Plus, true, 3, 5, -1}),
                         [](const auto& info) {
                           return std::string(ToString(info.param.Type)) + (info.param.Passive ? "Passive" : "");
                         });

TEST_F(FloorTest, APassiveBanknoteLiesUntilStampedThenCountsItsFloorValuePlusTheStamp) {
  Start();
  SetPressCountLevel(2);
  ::Floor* floor = BuildFloor(FloorFile(SlotType::Plus, 5, true, {{LEFT_SLOT_X, 0.02f, 10.0f}}));
  InitializeLevel();
  TheLevel->Activate();
  MoneyObject* note = floor->MoneyObjects.at(0);

  // The collector passes over it: it stays.
  PlaceRunner(0.0f, 19.0f);
  Run(1.0f);
  EXPECT_TRUE(note->IsActive);
  EXPECT_FALSE(note->Collected);

  PlaceRunner(0.0f, 10.0f);
  Frame();
  M().StampMoney();
  EXPECT_EQ(note->Value, 7);
  EXPECT_FALSE(note->IsGray);
  EXPECT_EQ(floor->MoneyObjects.size(), 1u);  // the stamp raised it, it printed nothing over it

  PlaceRunner(0.0f, 19.0f);
  Run(2.5f);
  EXPECT_FALSE(note->IsActive);  // flown through the pipe
  EXPECT_TRUE(floor->MoneyObjects.empty());
}

TEST_F(FloorTest, DeactivatingReturnsEveryBanknoteItLaidStampedOrNot) {
  Start();
  Parts.Collector->GetNode()->SetActive(false);
  ::Floor* floor = BuildFloor(FloorFile(
      SlotType::Minus, 3, false, {{LEFT_SLOT_X, 0.02f, 10.0f}, {-1.725f, 0.02f, 10.0f}, {-2.875f, 0.02f, 10.0f}}));
  InitializeLevel();
  TheLevel->Activate();
  const std::vector<MoneyObject*> laid = floor->MoneyObjects;
  ASSERT_EQ(laid.size(), 3u);
  SetPressCountLevel(3);
  PlaceRunner(0.0f, 10.0f);
  Frame();
  M().StampMoney();
  EXPECT_EQ(laid[0]->Value, 1);  // -3 + 3 is 0, which counts as 1

  TheLevel->Deactivate();
  for (MoneyObject* m : laid) {
    EXPECT_FALSE(m->IsActive);
    EXPECT_EQ(m->Floor, nullptr);
  }
  EXPECT_TRUE(floor->MoneyObjects.empty());
  // What the machine printed by itself is not the floor's.
  EXPECT_EQ(Banknotes().size(), 3u);

  // The next activation lays a fresh set.
  TheLevel->Activate();
  ASSERT_EQ(floor->MoneyObjects.size(), 3u);
  for (MoneyObject* m : floor->MoneyObjects) EXPECT_EQ(m->Value, -3);
}

TEST_F(FloorTest, ABanknoteMergedAwayLeavesItsFloorsList) {
  Start();
  Parts.Collector->GetNode()->SetActive(false);
  ::Floor* floor = BuildFloor(FloorFile(SlotType::Plus, 5, false, {{LEFT_SLOT_X, 0.02f, 10.0f}}));
  InitializeLevel();
  TheLevel->Activate();
  MoneyObject* note = floor->MoneyObjects.at(0);
  // A bigger banknote lands on it.
  auto* big = Pools->SpawnItem<MoneyObject>(ObjectTypes::Money, {LEFT_SLOT_X + 0.1f, 0.02f, 10.0f});
  big->Increase(50, true);
  Run(0.1f);
  EXPECT_FALSE(note->IsActive);
  EXPECT_EQ(big->Value, 55);
  EXPECT_TRUE(floor->MoneyObjects.empty());
  TheLevel->Deactivate();
  EXPECT_TRUE(big->IsActive);  // never the floor's
}

// --- enemy pipes ---

class EnemyPipeTest : public FloorTest {
 public:
  EnemyPipe* BuildPipe() {
    LevelFile::EnemyPipe file;
    file.Position = {3.5f, 0.0f, 50.0f};
    FurnitureBuilders::BuildEnemyPipe(Scene, Group("EnemyPipes"), file, 0);
    return Built<EnemyPipe>(LevelNode->Find("EnemyPipes/EnemyPipe_0"));
  }
};

TEST_F(EnemyPipeTest, ABanknoteTakenByAPipeTurnsRedFliesAwayAndIsNeverCredited) {
  Start();
  EnemyPipe* pipe = BuildPipe();
  ASSERT_NE(pipe, nullptr);
  InitializeLevel();
  TheLevel->Activate();
  M().TotalMoney = 0.0f;
  const glm::vec3 mouth = LevelNode->Find("EnemyPipes/EnemyPipe_0/Volume")->Position();
  auto* note = Pools->SpawnItem<MoneyObject>(ObjectTypes::Money, mouth + glm::vec3(0.0f, 0.02f, 0.0f));
  note->Increase(20, false);
  Frame();
  EXPECT_TRUE(note->Collected);
  EXPECT_FALSE(note->Volume->Enabled());
  EXPECT_TRUE(pipe->IsPulsing());

  Run(0.35f);  // past the longest wait before it turns red
  EXPECT_TRUE(note->MoneyObjects[MoneyObject::RED_TIER]->ActiveSelf());
  EXPECT_FALSE(pipe->IsPulsing());  // one pulse of 0.3 s
  // The collector sweeping over it leaves it to the pipe.
  Runner->GetNode()->SetPosition({0.0f, 0.0f, note->GetNode()->Position().z + 9.0f});
  Run(3.0f);
  EXPECT_FALSE(note->IsActive);
  EXPECT_FLOAT_EQ(M().TotalMoney, 0.0f);
}

TEST_F(EnemyPipeTest, ABanknoteGoesUpThePipeAlongItsWaypoints) {
  Start();
  EnemyPipe* pipe = BuildPipe();
  InitializeLevel();
  TheLevel->Activate();
  Parts.Collector->GetNode()->SetActive(false);
  auto* note = Pools->SpawnItem<MoneyObject>(ObjectTypes::Money, {50.0f, 0.02f, 50.0f});
  Frame();
  note->Volume->SetEnabled(false);
  note->Collected = true;
  pipe->OnInteract(note);
  // Two waits of up to 0.3 s, then 0.45 to Zero, 0.1 to First, 0.4 to Second, 0.1
  // to Third and 0.65 to Fourth: on Fourth by 2.3 s, shrinking there for 0.65 s.
  Run(2.32f);
  EXPECT_NEAR(glm::distance(note->GetNode()->Position(), pipe->Fourth->Position()), 0.0f, 1e-3f);
  EXPECT_LE(note->GetNode()->LocalScale().x, 0.5f + 1e-4f);
  EXPECT_TRUE(note->IsActive);
  Run(0.7f);
  EXPECT_FALSE(note->IsActive);
}

TEST_F(EnemyPipeTest, ItsLabelFloatsAboveIt) {
  Start();
  EnemyPipe* pipe = BuildPipe();
  const float y = pipe->CanvasObject->LocalPosition().y;
  InitializeLevel();
  Run(1.0f);
  EXPECT_NEAR(pipe->CanvasObject->LocalPosition().y, y + 0.3f, 0.01f);
  Run(1.0f);
  EXPECT_NEAR(pipe->CanvasObject->LocalPosition().y, y, 0.01f);
}

}  // namespace
}  // namespace furnituretest
