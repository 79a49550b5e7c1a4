#include <gtest/gtest.h>

#include "PhysicsFixture.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

class RigidBodyTest : public PhysicsTest {
 protected:
  // A dynamic unit cube.
  Node* Crate(const std::string& name, const glm::vec3& position) {
    Node* n = Box(name, position, {1, 1, 1}, false);
    n->AddComponent<RigidBody>();
    return n;
  }
};

TEST_F(RigidBodyTest, FallsUnderGravityAndItsNodeFollows) {
  Node* crate = Crate("Crate", {0, 10, 0});
  auto* body = crate->GetComponent<RigidBody>();
  EXPECT_TRUE(body->IsSimulated());
  EXPECT_EQ(mWorld.Gravity(), glm::vec3(0, -9.81f, 0));
  Tick(60);
  // One second of free fall: about g/2 (the integrator adds half a step).
  EXPECT_NEAR(crate->Position().y, 10.0f - 4.95f, 0.1f);
  EXPECT_NEAR(crate->Position().x, 0.0f, 1e-4f);
  EXPECT_NEAR(body->Velocity().y, -9.81f, 0.05f);
  // The collider rides along: rays find it where the node is.
  RaycastHit hit;
  ASSERT_TRUE(mWorld.Raycast({0, 20, 0}, {0, -1, 0}, 100.0f, PhysicsWorld::ALL_LAYERS, hit));
  EXPECT_EQ(hit.HitNode(), crate);
  EXPECT_NEAR(hit.Point.y, crate->Position().y + 0.5f, 0.02f);

  mWorld.SetGravity({0, 0, 0});
  const float y = crate->Position().y;
  Tick(30);
  EXPECT_NEAR(crate->Position().y, y - 9.81f * 0.5f, 0.1f);  // keeps its speed, no more pull
}

TEST_F(RigidBodyTest, TriggerFloorLetsItFallASolidOneHoldsIt) {
  Node* floor = Box("Floor", {0, 0, 0}, {10, 1, 10}, true);
  Node* crate = Crate("Crate", {0, 3, 0});
  Tick(90);
  EXPECT_LT(crate->Position().y, -3.0f);  // straight through
  EXPECT_EQ(Rec(floor).Count(), 1);       // and the trigger saw it pass
  EXPECT_EQ(Rec(floor).Seen[0], "Crate");

  floor->GetComponent<BoxCollider>()->SetIsTrigger(false);
  crate->SetPosition({0, 3, 0});
  crate->GetComponent<RigidBody>()->SetVelocity({0, 0, 0});
  Tick(120);
  EXPECT_NEAR(crate->Position().y, 1.0f, 0.05f);  // resting on top
  EXPECT_NEAR(crate->GetComponent<RigidBody>()->Velocity().y, 0.0f, 0.05f);

  // Turning the floor back into a trigger drops it again, even once it has gone to sleep.
  Tick(240);
  floor->GetComponent<BoxCollider>()->SetIsTrigger(true);
  Tick(60);
  EXPECT_LT(crate->Position().y, -1.0f);
}

TEST_F(RigidBodyTest, DisabledFloorDropsASleepingBody) {
  Node* floor = Box("Floor", {0, 0, 0}, {10, 1, 10}, false);
  Node* crate = Crate("Crate", {0, 1.01f, 0});
  Tick(300);
  EXPECT_TRUE(crate->GetComponent<RigidBody>()->IsSleeping());
  floor->SetActive(false);
  Tick(30);
  EXPECT_LT(crate->Position().y, 0.5f);
}

TEST_F(RigidBodyTest, KinematicSwitchAndGravitySwitch) {
  // A money bundle: kinematic while it flies, dynamic with gravity once it misses.
  Node* bundle = Crate("Bundle", {0, 5, 0});
  auto* body = bundle->GetComponent<RigidBody>();
  body->SetIsKinematic(true);
  body->SetUseGravity(false);
  EXPECT_FALSE(body->IsSimulated());
  Tick(30);
  EXPECT_FLOAT_EQ(bundle->Position().y, 5.0f);
  bundle->SetPosition({1, 5, 0});
  Tick();
  EXPECT_NEAR(body->Velocity().x, 60.0f, 0.5f);  // moved 1 in one 1/60 s step

  body->SetIsKinematic(false);  // dynamic, still without gravity: floats
  Tick(30);
  EXPECT_NEAR(bundle->Position().y, 5.0f, 1e-3f);
  body->SetUseGravity(true);
  Tick(30);
  EXPECT_LT(bundle->Position().y, 4.0f);

  // Kinematic again: it stays wherever the game puts it.
  body->SetIsKinematic(true);
  const float y = bundle->Position().y;
  Tick(30);
  EXPECT_FLOAT_EQ(bundle->Position().y, y);
}

TEST_F(RigidBodyTest, KinematicPusherMovesADynamicBody) {
  Box("Floor", {0, 0, 0}, {20, 1, 4}, false);
  Node* crate = Crate("Crate", {0, 1.0f, 0});
  Node* pusher = Box("Pusher", {-2, 1.0f, 0}, {1, 1, 2}, false);
  pusher->AddComponent<RigidBody>()->SetIsKinematic(true);
  Tick(30);
  for (int i = 0; i < 90; ++i) {
    pusher->Translate({2.0f / 60.0f, 0, 0});
    Tick();
  }
  // The pusher went from -2 to 1: the crate in front of it is past 1.9.
  EXPECT_GT(crate->Position().x, 1.8f);
  EXPECT_LT(crate->Position().x, 3.0f);
}

TEST_F(RigidBodyTest, ForcesAndImpulsesChangeVelocity) {
  Node* crate = Crate("Crate", {0, 10, 0});
  auto* body = crate->GetComponent<RigidBody>();
  body->SetUseGravity(false);
  body->SetMass(2.0f);
  body->AddImpulse({0, 0, 2});
  EXPECT_NEAR(body->Velocity().z, 1.0f, 1e-4f);
  body->AddForce({12, 0, 0});  // acts over one step: 12 / 2 / 60
  Tick();
  EXPECT_NEAR(body->Velocity().x, 0.1f, 1e-3f);
  Tick();
  EXPECT_NEAR(body->Velocity().x, 0.1f, 1e-3f);  // and only that step

  // A long frame is split into sub-steps; the force still acts over all of it.
  body->AddForce({12, 0, 0});
  mScene.Tick(0.1f);
  EXPECT_NEAR(body->Velocity().x, 0.7f, 1e-3f);

  body->SetMass(-1.0f);  // refused
  EXPECT_FLOAT_EQ(body->Mass(), 2.0f);
  body->SetConstraints(RigidBody::FREEZE_POSITION_Z);
  Tick(10);
  EXPECT_NEAR(body->Velocity().z, 0.0f, 1e-5f);
}

TEST_F(RigidBodyTest, ChildCollidersFormOneBody) {
  Node* floor = Box("Floor", {0, 0, 0}, {20, 1, 20}, false);
  (void)floor;
  Node* cart = MakeNode("Cart", {0, 3, 0});
  cart->AddComponent<RigidBody>();
  // Two wheels far apart: resting on both keeps the cart level.
  for (float x : {-2.0f, 2.0f}) {
    Node* wheel = mScene.CreateNode("Wheel", cart);
    wheel->SetLocalPosition({x, 0, 0});
    AddBox(wheel, {1, 1, 1}, false);
  }
  Tick(180);
  EXPECT_NEAR(cart->Position().y, 1.0f, 0.05f);
  EXPECT_NEAR(glm::dot(cart->Up(), glm::vec3(0, 1, 0)), 1.0f, 1e-3f);
  EXPECT_NEAR(cart->Find("Wheel")->Position().y, 1.0f, 0.05f);
}

TEST_F(RigidBodyTest, BodyDisabledLeavesItsCollidersStatic) {
  Node* crate = Crate("Crate", {0, 5, 0});
  auto* body = crate->GetComponent<RigidBody>();
  Tick(10);
  body->SetEnabled(false);
  EXPECT_EQ(crate->GetComponent<Collider>()->AttachedRigidBody(), nullptr);
  const float y = crate->Position().y;
  Tick(30);
  EXPECT_FLOAT_EQ(crate->Position().y, y);
  body->SetEnabled(true);
  Tick(10);
  EXPECT_LT(crate->Position().y, y);
}

}  // namespace
