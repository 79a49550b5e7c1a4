#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "platform/core/SlicedJob.h"

using namespace engine;
using physics_test::PhysicsTest;
using physics_test::Recorder;

namespace {

struct MoverCase {
  const char* Name;
  bool MoverHasKinematicBody;
  bool MoverIsTrigger;
  bool RestingIsTrigger;
  bool Fires;
};

class TriggerEnterCases : public PhysicsTest, public ::testing::WithParamInterface<MoverCase> {};

TEST_P(TriggerEnterCases, FiresOnceOnBothSidesAndNotAgainWhileStaying) {
  const MoverCase& c = GetParam();
  Node* resting = Box("Resting", {0, 0, 0}, {1, 1, 1}, c.RestingIsTrigger, 5);
  resting->SetTag("Gate");
  Node* mover = Box("Mover", {5, 0, 0}, {1, 1, 1}, c.MoverIsTrigger, 6);
  if (c.MoverHasKinematicBody) mover->AddComponent<RigidBody>()->SetIsKinematic(true);
  Tick(3);
  ASSERT_EQ(Rec(resting).Count(), 0);

  // Moves in over a few frames, then stays inside for a while.
  for (float x = 4.0f; x >= 0.2f; x -= 0.5f) {
    mover->SetPosition({x, 0, 0});
    Tick();
  }
  Tick(30);
  const int expected = c.Fires ? 1 : 0;
  EXPECT_EQ(Rec(resting).Count(), expected);
  EXPECT_EQ(Rec(mover).Count(), expected);
  if (c.Fires) {
    EXPECT_EQ(Rec(resting).Seen[0], "Mover");
    EXPECT_EQ(Rec(resting).Layers[0], 6);
    EXPECT_EQ(Rec(mover).Seen[0], "Resting");
    EXPECT_EQ(Rec(mover).Layers[0], 5);
    EXPECT_TRUE(mWorld.AreOverlapping(*resting->GetComponent<Collider>(), *mover->GetComponent<Collider>()));
  }
}

INSTANTIATE_TEST_SUITE_P(Pairs, TriggerEnterCases,
                         ::testing::Values(MoverCase{"KinematicTriggerIntoStaticTrigger", true, true, true, true},
                                           MoverCase{"StaticTriggerIntoStaticTrigger", false, true, true, true},
                                           MoverCase{"KinematicSolidIntoStaticTrigger", true, false, true, true},
                                           MoverCase{"StaticTriggerIntoStaticSolid", false, true, false, true},
                                           MoverCase{"SolidIntoSolidIsNoTriggerEvent", true, false, false, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PhysicsTest, LeavingAndComingBackFiresAgain) {
  Node* gate = Box("Gate", {0, 0, 0}, {1, 1, 1}, true);
  Node* mover = Box("Mover", {0.5f, 0, 0}, {1, 1, 1}, true);
  Tick();
  ASSERT_EQ(Rec(gate).Count(), 1);
  mover->SetPosition({3, 0, 0});
  Tick();
  EXPECT_FALSE(mWorld.AreOverlapping(*gate->GetComponent<Collider>(), *mover->GetComponent<Collider>()));
  mover->SetPosition({0.5f, 0, 0});
  Tick();
  EXPECT_EQ(Rec(gate).Count(), 2);
}

TEST_F(PhysicsTest, DisableThenReenableWhileOverlappingFiresAgain) {
  Node* gate = Box("Gate", {0, 0, 0}, {1, 1, 1}, true);
  Node* mover = Box("Mover", {0.5f, 0, 0}, {1, 1, 1}, true);
  Tick(2);
  ASSERT_EQ(Rec(gate).Count(), 1);

  // Off and on again within one frame: still a new volume.
  auto* collider = mover->GetComponent<BoxCollider>();
  collider->SetEnabled(false);
  collider->SetEnabled(true);
  Tick();
  EXPECT_EQ(Rec(gate).Count(), 2);
  EXPECT_EQ(Rec(mover).Count(), 2);

  // Off for a few frames: nothing while off, enter when back.
  collider->SetEnabled(false);
  Tick(5);
  EXPECT_EQ(Rec(gate).Count(), 2);
  collider->SetEnabled(true);
  Tick();
  EXPECT_EQ(Rec(gate).Count(), 3);
}

TEST_F(PhysicsTest, DeactivatedNodeLeavesTheWorldAndComesBack) {
  Node* gate = Box("Gate", {0, 0, 0}, {1, 1, 1}, true);
  Node* mover = Box("Mover", {5, 0, 0}, {1, 1, 1}, true);
  Tick();
  gate->SetActive(false);
  mover->SetPosition({0.3f, 0, 0});
  Tick(3);
  EXPECT_EQ(Rec(mover).Count(), 0);
  EXPECT_EQ(Rec(gate).Count(), 0);
  RaycastHit hit;
  // The mover is at x = 0.3, half width 0.5: a ray at x = -0.4 only meets the gate.
  EXPECT_FALSE(mWorld.Raycast({-0.4f, 5, 0}, {0, -1, 0}, 10.0f, PhysicsWorld::ALL_LAYERS, hit));

  gate->SetActive(true);
  EXPECT_TRUE(mWorld.Raycast({-0.4f, 5, 0}, {0, -1, 0}, 10.0f, PhysicsWorld::ALL_LAYERS, hit));
  EXPECT_EQ(hit.HitNode(), gate);
  Tick();
  EXPECT_EQ(Rec(mover).Count(), 1);
  EXPECT_EQ(Rec(gate).Count(), 1);
}

TEST_F(PhysicsTest, ChildColliderFollowsParentAndInactiveParentRemovesIt) {
  Node* gate = Box("Gate", {0, 0, 0}, {1, 1, 1}, true);
  Node* machine = mScene.CreateNode("Machine");
  machine->SetPosition({10, 0, 0});
  Node* part = mScene.CreateNode("Part", machine);
  part->SetLocalPosition({0, 0, 2});
  part->AddComponent<Recorder>();
  AddBox(part, {1, 1, 1}, true);
  Tick();
  machine->SetPosition({0, 0, -2});  // the part lands on the gate
  Tick();
  EXPECT_EQ(Rec(part).Count(), 1);
  EXPECT_EQ(Rec(gate).Count(), 1);

  machine->SetActive(false);
  Tick();
  machine->SetActive(true);
  Tick();
  EXPECT_EQ(Rec(part).Count(), 2);
}

TEST_F(PhysicsTest, EdgeToEdgeVolumesDoNotOverlap) {
  // Banknotes on the print grid: 0.5 along the track, 1.15 across, flush.
  Node* a = Box("A", {0, 0.025f, 0}, {1.15f, 0.05f, 0.5f}, true);
  Node* b = Box("B", {0, 0.025f, 0.5f}, {1.15f, 0.05f, 0.5f}, true);
  Node* c = Box("C", {1.15f, 0.025f, 0}, {1.15f, 0.05f, 0.5f}, true);
  Tick(2);
  EXPECT_EQ(Rec(a).Count(), 0);
  EXPECT_EQ(Rec(b).Count(), 0);
  EXPECT_EQ(Rec(c).Count(), 0);
  // A banknote printed onto another one overlaps it.
  Node* d = Box("D", {-0.1f, 0.025f, 0.45f}, {1.15f, 0.05f, 0.5f}, true);
  Tick();
  EXPECT_EQ(Rec(d).Count(), 2);  // A and B
  EXPECT_EQ(Rec(c).Count(), 0);
}

TEST_F(PhysicsTest, ScaleRotationAndCenterShapeTheVolume) {
  Node* gate = Box("Gate", {0, 0, 0}, {1, 1, 1}, true);
  // A long thin bar: 4 wide once scaled, turned 90 degrees about y so it lies along z,
  // and shifted by its centre. Only the transformed bar reaches the gate.
  Node* bar = MakeNode("Bar", {0, 0, 2.2f});
  auto* box = AddBox(bar, {1, 0.2f, 0.2f}, true);
  bar->SetLocalScale({4, 1, 1});
  Tick();
  EXPECT_EQ(Rec(gate).Count(), 0);  // along x, 1.7 away from the gate's face
  bar->SetEulerAngles({0, 90, 0});
  Tick();
  EXPECT_EQ(Rec(gate).Count(), 1);  // now spans z 0.2..4.2
  box->SetCenter({-0.3f, 0, 0});    // x4 scale: 1.2 further along world z, spans 1.4..5.4

  Tick();
  EXPECT_FALSE(mWorld.AreOverlapping(*gate->GetComponent<Collider>(), *box));
}

TEST_F(PhysicsTest, TurnedBoxOverlapsByItsRealShape) {
  Node* gate = Box("Gate", {0, 0, 0}, {1, 1, 1}, true);
  // Turned 45 degrees: its bounds reach over the gate's corner, its edge does not.
  Node* turned = Box("Turned", {1.1f, 0, 1.1f}, {1, 1, 1}, true);
  turned->SetEulerAngles({0, 45, 0});
  Tick();
  EXPECT_EQ(Rec(gate).Count(), 0);
  EXPECT_GT(mWorld.LastStepStats().ShapeTests, 0u);
  turned->SetPosition({0.75f, 0, 0.75f});  // the edge now cuts the corner, 0.15 deep
  Tick();
  EXPECT_EQ(Rec(gate).Count(), 1);
}

TEST_F(PhysicsTest, SphereAndCapsuleOverlapTheirRealShape) {
  Node* gate = Box("Gate", {0, 0, 0}, {1, 1, 1}, true);
  // A sphere whose bounding box reaches the gate's corner but whose surface does not.
  Node* ball = MakeNode("Ball", {0.8f, 0.8f, 0.8f});
  ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
  Tick();
  EXPECT_EQ(Rec(gate).Count(), 0);
  ball->SetPosition({0.8f, 0, 0});
  Tick();
  EXPECT_EQ(Rec(gate).Count(), 1);
  ball->SetActive(false);

  // A capsule lying along x reaches the gate from 1.9 away; standing up it does not.
  Node* pill = MakeNode("Pill", {1.9f, 0, 0});
  auto* capsule = pill->AddComponent<CapsuleCollider>();
  capsule->SetRadius(0.3f);
  capsule->SetHeight(3.0f);
  Tick();
  EXPECT_EQ(Rec(pill).Count(), 0);
  capsule->SetDirection(0);
  Tick();
  EXPECT_EQ(Rec(pill).Count(), 1);
  EXPECT_EQ(Rec(pill).Seen[0], "Gate");
}

TEST_F(PhysicsTest, LayerMatrixSuppressesEventsOfADisabledPair) {
  constexpr int MONEY = 31, MACHINE = 27, COLLECTOR = 29;
  mWorld.SetLayerCollision(MONEY, MACHINE, false);
  EXPECT_FALSE(mWorld.GetLayerCollision(MACHINE, MONEY));
  EXPECT_TRUE(mWorld.GetLayerCollision(MONEY, COLLECTOR));
  Node* note = Box("Note", {0, 0, 0}, {1, 1, 1}, true, MONEY);
  Node* machine = Box("Machine", {0.4f, 0, 0}, {1, 1, 1}, true, MACHINE);
  Node* collector = Box("Collector", {-0.4f, 0, 0}, {1, 1, 1}, true, COLLECTOR);
  Tick(3);
  EXPECT_EQ(Rec(machine).Count(), 1);  // the collector only
  EXPECT_EQ(Rec(collector).Count(), 2);
  EXPECT_EQ(Rec(note).Count(), 1);
  EXPECT_EQ(Rec(note).Seen[0], "Collector");

  // Switching the pair back on: the standing overlap begins now.
  mWorld.SetLayerCollision(MONEY, MACHINE, true);
  Tick();
  EXPECT_EQ(Rec(note).Count(), 2);
  EXPECT_EQ(Rec(machine).Count(), 2);
}

TEST_F(PhysicsTest, LayerChangeOfARestingVolumeCounts) {
  mWorld.SetLayerCollision(3, 4, false);
  Node* a = Box("A", {0, 0, 0}, {1, 1, 1}, true, 3);
  Box("B", {0.5f, 0, 0}, {1, 1, 1}, true, 4);
  Tick(2);
  EXPECT_EQ(Rec(a).Count(), 0);
  a->SetLayer(5);
  Tick();
  EXPECT_EQ(Rec(a).Count(), 1);
}

TEST_F(PhysicsTest, HandlerThatDeactivatesTheOtherNodeDoesNotCrash) {
  Node* collector = Box("Collector", {0, 0, 0}, {3, 1, 3}, true);
  std::vector<Node*> notes;
  for (int i = 0; i < 4; ++i)
    notes.push_back(Box("Note" + std::to_string(i), {10.0f + static_cast<float>(i), 0, 0}, {0.5f, 0.05f, 1}, true));
  // The collector takes every note it meets off the track, and spawns a marker in its place.
  int spawned = 0;
  Rec(collector).OnEnter = [&](Collider& other) {
    other.GetNode()->SetActive(false);
    Box("Marker" + std::to_string(spawned++), {0, 0, 0}, {0.2f, 0.2f, 0.2f}, true);
  };
  Tick();
  for (int i = 0; i < 4; ++i)
    notes[static_cast<std::size_t>(i)]->SetPosition({-0.9f + 0.6f * static_cast<float>(i), 0, 0});
  Tick();
  EXPECT_EQ(Rec(collector).Count(), 4);
  EXPECT_EQ(spawned, 4);
  // A note taken away by the collector's handler was out of the world by the time
  // its own side came: it is told nothing (so it cannot act twice).
  for (Node* n : notes) EXPECT_FALSE(n->ActiveInHierarchy());
  int notesTold = 0;
  for (Node* n : notes) notesTold += Rec(n).Count();
  EXPECT_EQ(notesTold, 0);
  // The markers spawned inside the handler meet the collector at the next step.
  Tick();
  EXPECT_EQ(Rec(collector).Count(), 8);
}

TEST_F(PhysicsTest, FirstOfTwoEqualHandlersWinsWhenOneRemovesTheOther) {
  // Two banknotes printed onto each other: each would absorb the other; the first
  // side to run takes the other off, the second is never told.
  Node* a = Box("A", {0, 0, 0}, {1, 0.05f, 0.5f}, true, 31);
  Node* b = Box("B", {5, 0, 0}, {1, 0.05f, 0.5f}, true, 31);
  int merges = 0;
  auto absorb = [&](Collider& other) {
    ++merges;
    other.GetNode()->SetActive(false);
  };
  Rec(a).OnEnter = absorb;
  Rec(b).OnEnter = absorb;
  Tick();
  b->SetPosition({0.1f, 0, 0});
  Tick();
  EXPECT_EQ(merges, 1);
  EXPECT_NE(a->ActiveInHierarchy(), b->ActiveInHierarchy());
}

TEST_F(PhysicsTest, ReusedSlotDoesNotInheritTheOldOverlap) {
  Node* gate = Box("Gate", {0, 0, 0}, {1, 1, 1}, true);
  Node* old = Box("Old", {0.5f, 0, 0}, {1, 1, 1}, true);
  Tick();
  ASSERT_EQ(Rec(gate).Count(), 1);
  // In the same frame the old volume goes and a new one, far away, takes its slot.
  old->SetActive(false);
  Node* fresh = Box("Fresh", {20, 0, 0}, {1, 1, 1}, true);
  Tick();
  EXPECT_FALSE(mWorld.AreOverlapping(*gate->GetComponent<Collider>(), *fresh->GetComponent<Collider>()));
  EXPECT_EQ(Rec(fresh).Count(), 0);
  EXPECT_EQ(mWorld.LastStepStats().Overlaps, 0u);
  // Brought back from the pool where it was: a new life, a new enter.
  old->SetActive(true);
  Tick();
  EXPECT_EQ(Rec(gate).Count(), 2);
}

TEST_F(PhysicsTest, SwitchingSolidToTriggerStartsReporting) {
  Node* wall = Box("Wall", {0, 0, 0}, {1, 1, 1}, false);
  Node* part = Box("Part", {0.5f, 0, 0}, {1, 1, 1}, false);
  Tick(2);
  EXPECT_EQ(Rec(wall).Count(), 0);
  wall->GetComponent<BoxCollider>()->SetIsTrigger(true);
  Tick();
  EXPECT_EQ(Rec(wall).Count(), 1);
  EXPECT_EQ(Rec(part).Count(), 1);
}

TEST_F(PhysicsTest, ZeroTimeScaleStepsNothing) {
  Node* gate = Box("Gate", {0, 0, 0}, {1, 1, 1}, true);
  Node* mover = Box("Mover", {5, 0, 0}, {1, 1, 1}, true);
  Tick();
  mScene.GetTime().TimeScale = 0.0f;
  mover->SetPosition({0.5f, 0, 0});
  Tick(5);
  EXPECT_EQ(Rec(gate).Count(), 0);
  mScene.GetTime().TimeScale = 1.0f;
  Tick();
  EXPECT_EQ(Rec(gate).Count(), 1);
}

TEST_F(PhysicsTest, RigidBodyNodeHearsItsChildCollidersEnters) {
  Node* gate = Box("Gate", {0, 0, 0}, {1, 1, 1}, true);
  Node* player = MakeNode("Player", {0, 0, 10});
  player->AddComponent<RigidBody>()->SetIsKinematic(true);
  // Two parts that overlap each other by 0.05.
  Node* front = mScene.CreateNode("Front", player);
  front->SetLocalPosition({0, 0, -0.475f});
  front->AddComponent<Recorder>();
  AddBox(front, {1, 1, 1}, true);
  Node* back = mScene.CreateNode("Back", player);
  back->SetLocalPosition({0, 0, 0.475f});
  AddBox(back, {1, 1, 1}, true);
  Tick(2);
  // Parts of one body never report each other; touching the gate reaches the part and the body.
  EXPECT_EQ(Rec(player).Count(), 0);
  EXPECT_EQ(Rec(front).Count(), 0);
  player->SetPosition({0, 0, 1.375f});  // front at z 0.9 reaches the gate, back at 1.85 does not
  Tick();
  EXPECT_EQ(Rec(front).Count(), 1);
  EXPECT_EQ(Rec(player).Count(), 1);
  EXPECT_EQ(Rec(gate).Count(), 1);
  EXPECT_EQ(front->GetComponent<Collider>()->AttachedRigidBody(), player->GetComponent<RigidBody>());
  EXPECT_EQ(gate->GetComponent<Collider>()->AttachedRigidBody(), nullptr);
}

// Builds the same crowded scene twice: the order of enters must not change.
std::vector<std::string> EnterOrder() {
  Scene scene;
  auto& world = scene.GetSystem<PhysicsWorld>();
  (void)world;
  std::vector<std::string> order;
  struct Log : Component {
    std::vector<std::string>* Out = nullptr;
    void OnTriggerEnter(Collider& other) override { Out->push_back(GetNode()->Name() + "<" + other.GetNode()->Name()); }
  };
  std::vector<Node*> movers;
  for (int i = 0; i < 12; ++i) {
    Node* n = scene.CreateNode("N" + std::to_string(i));
    n->SetPosition({static_cast<float>(i % 4), 0, static_cast<float>(i / 4)});
    n->AddComponent<Log>()->Out = &order;
    n->AddComponent<BoxCollider>()->SetIsTrigger(i % 3 == 0);
    if (i % 2) movers.push_back(n);
  }
  scene.Tick(1.0f / 60);
  for (Node* m : movers) m->Translate({0.4f, 0, 0.3f});
  scene.Tick(1.0f / 60);
  return order;
}

TEST(PhysicsDeterminism, SameSceneSameEnterOrder) {
  const auto first = EnterOrder();
  EXPECT_GT(first.size(), 4u);
  EXPECT_EQ(first, EnterOrder());
}

}  // namespace

// A scene built during the loading screen finds its overlaps ahead of its first
// step; that step must still tell exactly what a plain first step tells, in the
// same order, including for volumes changed between the two.
TEST(PreparedFirstStep, TellsTheSameEnterEventsInTheSameOrderAsAPlainFirstStep) {
  auto run = [](bool prepare) {
    engine::Scene scene;
    auto& world = scene.GetSystem<engine::PhysicsWorld>();
    std::vector<std::string> log;
    struct Logger : engine::Component {
      std::vector<std::string>* Log = nullptr;
      void OnTriggerEnter(engine::Collider& other) override {
        Log->push_back(GetNode()->Name() + "<" + other.GetNode()->Name());
      }
    };
    std::vector<engine::Node*> nodes;
    for (int i = 0; i < 12; ++i) {
      engine::Node* n = scene.CreateNode("N" + std::to_string(i));
      n->SetPosition({0.6f * static_cast<float>(i % 6), 0.0f, 0.6f * static_cast<float>(i / 6)});
      n->AddComponent<Logger>()->Log = &log;
      auto* box = n->AddComponent<engine::BoxCollider>();
      box->SetSize({1, 1, 1});
      box->SetIsTrigger(i % 3 != 0);
      nodes.push_back(n);
    }
    if (prepare) scene.PrepareFirstFrame();
    // Between the two: one volume leaves its neighbours, one arrives, one goes and comes back.
    nodes[2]->SetPosition({20, 0, 0});
    nodes[11]->SetPosition({0.3f, 0, 0});
    nodes[5]->GetComponent<engine::BoxCollider>()->SetEnabled(false);
    nodes[5]->GetComponent<engine::BoxCollider>()->SetEnabled(true);
    scene.Tick(1.0f / 60.0f);
    nodes[11]->SetPosition({20.3f, 0, 0});
    scene.Tick(1.0f / 60.0f);
    log.push_back("overlaps " + std::to_string(world.LastStepStats().Overlaps));
    return log;
  };
  const std::vector<std::string> plain = run(false);
  ASSERT_GT(plain.size(), 10u);
  const std::vector<std::string> prepared = run(true);
  auto joined = [](const std::vector<std::string>& v) {
    std::string out;
    for (const std::string& e : v) out += e + " ";
    return out;
  };
  EXPECT_EQ(joined(prepared), joined(plain));
}

// Finding the overlaps ahead runs on the loading screen's slices too: its passes
// over every volume give the slice back, and the first step still tells what a
// plain first step tells.
TEST(PreparedFirstStep, InSlicesGivesTheFrameBackAndTellsTheSameEnterEvents) {
  auto run = [](bool sliced, int* slices) {
    engine::Scene scene;
    auto& world = scene.GetSystem<engine::PhysicsWorld>();
    std::vector<std::string> log;
    struct Logger : engine::Component {
      std::vector<std::string>* Log = nullptr;
      void OnTriggerEnter(engine::Collider& other) override {
        Log->push_back(GetNode()->Name() + "<" + other.GetNode()->Name());
      }
    };
    for (int i = 0; i < 400; ++i) {
      engine::Node* n = scene.CreateNode("N" + std::to_string(i));
      n->SetPosition({0.7f * static_cast<float>(i % 20), 0.0f, 0.7f * static_cast<float>(i / 20)});
      if (i % 7 == 0) n->AddComponent<Logger>()->Log = &log;
      auto* box = n->AddComponent<engine::BoxCollider>();
      box->SetSize({1, 1, 1});
      box->SetIsTrigger(i % 2 == 0);
    }
    if (sliced) {
      engine::SlicedJob job([&] { scene.PrepareFirstFrame(); });
      while (!job.RunSlice(0.0)) ++*slices;
    }
    scene.Tick(1.0f / 60.0f);
    log.push_back("overlaps " + std::to_string(world.LastStepStats().Overlaps));
    return log;
  };
  int slices = 0;
  const std::vector<std::string> plain = run(false, &slices);
  ASSERT_GT(plain.size(), 100u);
  const std::vector<std::string> prepared = run(true, &slices);
  EXPECT_EQ(prepared, plain);
#if !defined(__SANITIZE_ADDRESS__)
  EXPECT_GE(slices, 5);  // a zero budget gives the frame back every few dozen volumes
#endif
}
