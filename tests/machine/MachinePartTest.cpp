// The machine's main volume and what it tells the level objects it reaches.
#include <gtest/gtest.h>

#include <functional>

#include "MachineFixture.h"
#include "core/TAGS.h"
#include "machine/MachinePart.h"
#include "platform/physics/Collider.h"

using namespace machinetest;

namespace {

// Puts one object in the machine's way, runs a frame and checks who was told about it. The
// object's node carries a gate, a level-end gate and a pickup at once, with the box volume
// parented under it, so the layer or tag on that box decides which of them hears. Each table row
// supplies the layer or tag and a check that reads the counters gathered here. A separate test
// repeats the wall contact with the part's main flag cleared.
struct Reached {
  FakeGate* Gate = nullptr;
  FakeLevelEndGate* LevelEndGate = nullptr;
  FakePickup* Pickup = nullptr;
  engine::Node* Volume = nullptr;
  int MiniGamesStarted = 0;
};

// One row of the table. Check also gets the fixture because some rows read the runner or the
// machine, while others need only the fakes.
struct TriggerCase {
  const char* Name;
  int Layer;
  // Null leaves the box's tag as it was created. The two rows that set a tag use layer 0.
  const char* Tag;
  std::function<void(MachineTest&, const Reached&)> Check;
};

// GoogleTest prints the parameter through this when a case fails; without it the struct would be
// shown as raw bytes.
std::ostream& operator<<(std::ostream& os, const TriggerCase& c) { return os << c.Name; }

}  // namespace

// MachineTest is already a fixture, so the parameter is mixed in through WithParamInterface;
// TestWithParam would bring in a second testing::Test base.
class MachinePartTest : public MachineTest, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(MachinePartTest, TellsWhatItReaches) {
  const TriggerCase& c = GetParam();
  Start();
  auto* milestone = Scene.CreateNode("Milestone")->AddComponent<StackMilestone>();
  milestone->Initialize(Gm);
  // The level object built below has no milestone component, so the Milestone row relies on the
  // runner already holding this one.
  Runner->ActiveMilestone = milestone;
  Reached reached;
  // Declared after reached, so the handle is destroyed before the counter its lambda writes to.
  auto started = Gm->OnMiniGameStarted.Subscribe([&reached] { ++reached.MiniGamesStarted; });
  PlaceRunner(0.0f, 20.0f);
  Frame();

  // One level object of each kind above the volume the machine runs into.
  engine::Node* object = Scene.CreateNode("LevelObject");
  reached.Gate = object->AddComponent<FakeGate>();
  reached.LevelEndGate = object->AddComponent<FakeLevelEndGate>();
  reached.Pickup = object->AddComponent<FakePickup>();
  reached.Volume = AddBox("Volume", c.Layer, M().GetNode()->Position() + glm::vec3(0.0f, 0.5f, 0.1f),
                          {0.5f, 0.5f, 0.1f}, false, object);
  if (c.Tag) reached.Volume->SetTag(c.Tag);
  Frame();
  c.Check(*this, reached);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MachinePartTest,
    ::testing::Values(TriggerCase{"Gate", LAYERS::GATE, nullptr,
                                  [](MachineTest&, const Reached& r) {
                                    EXPECT_EQ(r.Gate->Passes, 1);
                                    EXPECT_EQ(r.Pickup->Touches, 0);
                                  }},
                      TriggerCase{"LevelEnd", LAYERS::LEVEL_END, nullptr,
                                  [](MachineTest&, const Reached& r) {
                                    EXPECT_EQ(r.LevelEndGate->Passed, 1);
                                    // Passing the level end also switches off the collider that
                                    // was reached, which is why Reached keeps the volume's node.
                                    EXPECT_FALSE(r.Volume->GetComponent<engine::Collider>()->Enabled());
                                  }},
                      TriggerCase{"LevelEndWall", LAYERS::LEVEL_END_OBSTACLE, nullptr,
                                  [](MachineTest& t, const Reached& r) {
                                    EXPECT_EQ(r.LevelEndGate->Hit, 1);
                                    EXPECT_TRUE(t.Runner->HasInteractedLevelEnd());
                                    EXPECT_EQ(t.M().Length, 2);  // rows 1 and 2 never break
                                  }},
                      TriggerCase{"LevelEndStart", LAYERS::LEVEL_END_START, nullptr,
                                  [](MachineTest& t, const Reached&) { EXPECT_TRUE(t.Runner->LevelEnd); }},
                      TriggerCase{"Obstacle", LAYERS::OBSTACLE, nullptr,
                                  [](MachineTest&, const Reached&) {
                                    EXPECT_EQ(engine::Haptics::Instance().Count(engine::HapticKind::MediumImpact), 1u);
                                  }},
                      TriggerCase{"Milestone", LAYERS::MILESTONE, nullptr,
                                  [](MachineTest& t, const Reached& r) {
                                    EXPECT_TRUE(t.Runner->IsOnMilestone());
                                    EXPECT_EQ(r.MiniGamesStarted, 1);
                                  }},
                      TriggerCase{"CollectablePipe", LAYERS::COLLECTABLE_PIPE, nullptr,
                                  [](MachineTest&, const Reached& r) { EXPECT_EQ(r.Pickup->Touches, 1); }},
                      TriggerCase{"CollectableKey", LAYERS::COLLECTABLE_KEY, nullptr,
                                  [](MachineTest&, const Reached& r) { EXPECT_EQ(r.Pickup->Touches, 1); }},
                      TriggerCase{"CollectableMoney", LAYERS::COLLECTABLE_MONEY, nullptr,
                                  [](MachineTest&, const Reached& r) { EXPECT_EQ(r.Pickup->Touches, 1); }},
                      TriggerCase{"DoublePressGate", 0, TAGS::DOUBLE_PRESS_GATE,
                                  [](MachineTest&, const Reached& r) { EXPECT_EQ(r.Pickup->Touches, 1); }},
                      TriggerCase{"Trampoline", 0, TAGS::TRAMPOLINE,
                                  [](MachineTest&, const Reached& r) {
                                    // The object also has a gate and a level-end gate, so the two
                                    // zeros below show that the tag passes neither.
                                    EXPECT_EQ(r.Pickup->Touches, 1);
                                    EXPECT_EQ(r.Gate->Passes, 0);
                                    EXPECT_EQ(r.LevelEndGate->Passed, 0);
                                  }},
                      TriggerCase{"Platform", LAYERS::PLATFORM, nullptr,
                                  [](MachineTest&, const Reached& r) {
                                    // One sum stands for four counters, so a failure here doesn't
                                    // say which of them moved.
                                    EXPECT_EQ(r.Pickup->Touches + r.Gate->Passes + r.LevelEndGate->Passed +
                                                  r.LevelEndGate->Hit,
                                              0);
                                  }}),
    [](const ::testing::TestParamInfo<TriggerCase>& info) { return std::string(info.param.Name); });

// Uses the same box offset, size and layer as the LevelEndWall row, where Hit becomes 1, so the
// cleared flag accounts for the 0 here.
TEST_F(MachineTest, OnlyTheMainPartReactsToWallsAndObstacles) {
  Start();
  PlaceRunner(0.0f, 20.0f);
  Frame();
  engine::Node* main = M().GetNode()->Find("MainPart");
  ASSERT_NE(main, nullptr);
  // Cleared before the wall exists, so the frame that brings the contact already sees it.
  main->GetComponent<MachinePart>()->MainPart = false;
  engine::Node* object = Scene.CreateNode("Wall");
  auto* gate = object->AddComponent<FakeLevelEndGate>();
  AddBox("Volume", LAYERS::LEVEL_END_OBSTACLE, M().GetNode()->Position() + glm::vec3(0.0f, 0.5f, 0.1f),
         {0.5f, 0.5f, 0.1f}, false, object);
  Frame();
  EXPECT_EQ(gate->Hit, 0);
  EXPECT_FALSE(Runner->HasInteractedLevelEnd());
}
