/*
 * Checks the physics world's queries against distances worked out by hand: rays, rays that collect
 * every hit, swept boxes, and box and sphere overlaps. Each test places volumes with the fixture's
 * builders, ticks so the world has stepped with them, then queries mWorld and compares nodes,
 * distances and normals. Layer n answers to mask bit 1 << n, and a final false argument leaves
 * triggers out. The tests reuse one hit or list from call to call, so results must replace what
 * the previous query left.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "PhysicsFixture.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

constexpr float UNLIMITED = std::numeric_limits<float>::infinity();
// Unit length and straight down, so a hit's distance equals the drop in y from the ray's origin.
const glm::vec3 DOWN{0, -1, 0};

TEST_F(PhysicsTest, RaycastHitsTheNearestVolumeOnTheMaskedLayers) {
  Node* floor = Box("Floor", {0, 0, 0}, {4, 1, 4}, false, 3);
  Node* note = Box("Note", {0, 2, 0}, {1, 1, 1}, true, 4);
  Tick();
  // Distance counts only when Expected is set; the rows that expect a miss leave the loop before
  // it is read.
  struct Case {
    std::uint32_t Mask;
    Node* Expected;
    float Distance;
  };
  // Heights behind the distances, from y = 10: the note's top is at 2 + 0.5 = 2.5, so 7.5; the
  // floor's is at 0.5, so 9.5.
  const Case cases[] = {
      {PhysicsWorld::ALL_LAYERS, note, 7.5f},
      {1u << 4, note, 7.5f},
      {1u << 3, floor, 9.5f},  // skips the nearer note of another layer
      {1u << 5, nullptr, 0.0f},
      {0u, nullptr, 0.0f},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    const bool got = mWorld.Raycast({0, 10, 0}, DOWN, UNLIMITED, c.Mask, hit);
    // Must be an ASSERT: the checks below read the hit's node, which a miss does not provide.
    ASSERT_EQ(got, c.Expected != nullptr) << "mask " << c.Mask;
    if (!got) continue;
    EXPECT_EQ(hit.HitNode(), c.Expected) << "mask " << c.Mask;
    EXPECT_NEAR(hit.Distance, c.Distance, 0.02f);
    EXPECT_NEAR(hit.Point.y, 10.0f - c.Distance, 0.02f);
    EXPECT_NEAR(hit.Normal.y, 1.0f, 1e-3f);
  }
  // Triggers can be left out; a ray that is too short reaches nothing.
  RaycastHit hit;
  ASSERT_TRUE(mWorld.Raycast({0, 10, 0}, DOWN, UNLIMITED, PhysicsWorld::ALL_LAYERS, hit, false));
  EXPECT_EQ(hit.HitNode(), floor);
  // Seven units down ends at y = 3, half a unit above the note's top.
  EXPECT_FALSE(mWorld.Raycast({0, 10, 0}, DOWN, 7.0f, PhysicsWorld::ALL_LAYERS, hit));
  // The hit still held the floor from the cast before, so a miss has to clear it.
  EXPECT_EQ(hit.HitCollider, nullptr);
}

TEST_F(PhysicsTest, RaycastAllReturnsEveryHitNearestFirst) {
  // Created out of height order, on two layers.
  Box("Mid", {0, 2, 0}, {1, 0.2f, 1}, true, 1);
  Box("Low", {0, 0, 0}, {1, 0.2f, 1}, false, 2);
  Box("Top", {0, 4, 0}, {1, 0.2f, 1}, true, 1);
  Box("Aside", {3, 3, 0}, {1, 0.2f, 1}, true, 1);
  Box("Upper", {0, 3, 0}, {1, 0.2f, 1}, false, 2);
  Tick();
  std::vector<RaycastHit> hits;
  // Room for 16 is taken before the pointer is noted, so four hits never force the vector to
  // reallocate.
  hits.reserve(16);
  const auto* storage = hits.data();
  // Four of the five boxes: Aside spans x 2.5 to 3.5 and the ray runs down x = 0.
  ASSERT_EQ(mWorld.RaycastAll({0, 10, 0}, DOWN, UNLIMITED, PhysicsWorld::ALL_LAYERS, hits), 4u);
  const char* order[] = {"Top", "Upper", "Mid", "Low"};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(hits[i].HitNode()->Name(), order[i]);
  // Strictly increasing, so a volume reported twice would fail here as well.
  for (std::size_t i = 1; i < hits.size(); ++i) EXPECT_LT(hits[i - 1].Distance, hits[i].Distance);
  EXPECT_NEAR(hits[0].Distance, 5.9f, 0.02f);

  ASSERT_EQ(mWorld.RaycastAll({0, 10, 0}, DOWN, UNLIMITED, 1u << 2, hits), 2u);
  EXPECT_EQ(hits[0].HitNode()->Name(), "Upper");
  ASSERT_EQ(mWorld.RaycastAll({0, 10, 0}, DOWN, UNLIMITED, PhysicsWorld::ALL_LAYERS, hits, false), 2u);
  EXPECT_EQ(hits[1].HitNode()->Name(), "Low");
  EXPECT_EQ(hits.data(), storage);  // the caller's buffer was reused
  // x = 9 lies beyond all the boxes, and the two hits from the previous call must be gone.
  EXPECT_EQ(mWorld.RaycastAll({9, 10, 0}, DOWN, UNLIMITED, PhysicsWorld::ALL_LAYERS, hits), 0u);
  EXPECT_TRUE(hits.empty());
}

TEST_F(PhysicsTest, BoxCastLandsOnTheFirstVolumeInItsPath) {
  Node* stack = Box("Stack", {0, 0, 0}, {4, 1, 4}, false, 18);
  // Off to the side, but inside the swept box's footprint.
  Node* bundle = Box("Bundle", {0.6f, 2, 0}, {1, 1, 1}, false, 15);
  Tick();
  const glm::vec3 half(0.25f);
  const glm::quat none(1, 0, 0, 0);
  RaycastHit hit;
  ASSERT_TRUE(mWorld.BoxCast({0, 5, 0}, half, none, DOWN, UNLIMITED, PhysicsWorld::ALL_LAYERS, hit));
  EXPECT_EQ(hit.HitNode(), bundle);
  // Distance is how far the box's centre travels, so its half height comes off too: 5 - 0.25 - 2.5
  // = 2.25. The bundle spans x 0.1 to 1.1 and the swept box reaches x = 0.25, so they meet though
  // a ray down x = 0 would pass by.
  EXPECT_NEAR(hit.Distance, 5.0f - 0.25f - 2.5f, 0.02f);
  EXPECT_NEAR(hit.Normal.y, 1.0f, 1e-2f);
  EXPECT_NEAR(hit.Point.y, 2.5f, 0.02f);

  ASSERT_TRUE(mWorld.BoxCast({0, 5, 0}, half, none, DOWN, UNLIMITED, 1u << 18, hit));
  EXPECT_EQ(hit.HitNode(), stack);
  EXPECT_NEAR(hit.Distance, 5.0f - 0.25f - 0.5f, 0.02f);

  // A box that starts inside the bundle does not report it, only what lies below.
  ASSERT_TRUE(mWorld.BoxCast({0.3f, 2, 0}, half, none, DOWN, UNLIMITED, PhysicsWorld::ALL_LAYERS, hit));
  EXPECT_EQ(hit.HitNode(), stack);
  // A rotated box reaches further: 45 degrees about z puts a corner 0.354 below its centre.
  const glm::quat turned = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1));
  // At x = -1.5 the turned box stays clear of the bundle and still lies over the stack, which
  // starts at x = -2.
  ASSERT_TRUE(mWorld.BoxCast({-1.5f, 5, 0}, half, turned, DOWN, UNLIMITED, PhysicsWorld::ALL_LAYERS, hit));
  EXPECT_NEAR(hit.Distance, 5.0f - 0.5f - 0.25f * std::sqrt(2.0f), 0.02f);
  // The bundle is 2.25 away, so a sweep of 1 stops short.
  EXPECT_FALSE(mWorld.BoxCast({0, 5, 0}, half, none, DOWN, 1.0f, PhysicsWorld::ALL_LAYERS, hit));
}

TEST_F(PhysicsTest, RayMeetsATurnedBoxOnItsFace) {
  Node* box = Box("Turned", {0, 0, 0}, {1, 1, 1}, false);
  box->SetEulerAngles({0, 0, 30});
  Tick();
  RaycastHit hit;
  // Along y = 0 the ray meets the tilted face at x = 0.5 / cos 30 = 0.577, giving a distance of
  // about 4.423; an answer from the box's upright bounds would be shorter.
  ASSERT_TRUE(mWorld.Raycast({5, 0, 0}, {-1, 0, 0}, 10.0f, PhysicsWorld::ALL_LAYERS, hit));
  // The face turned from +x: normal (cos 30, sin 30), 0.5 from the centre.
  EXPECT_NEAR(hit.Distance, 5.0f - 0.5f / std::cos(glm::radians(30.0f)), 1e-3f);
  EXPECT_NEAR(hit.Normal.x, std::cos(glm::radians(30.0f)), 1e-3f);
  EXPECT_NEAR(hit.Normal.y, 0.5f, 1e-3f);
  // A sphere goes through Bullet's general ray test.
  Node* ball = MakeNode("Ball", {0, 5, 0});
  ball->AddComponent<SphereCollider>()->SetRadius(1.0f);
  // No tick since the ball was added: the query must take in new colliders by itself. The ball's
  // top is at y = 6, above the box.
  ASSERT_TRUE(mWorld.Raycast({0, 10, 0}, DOWN, 20.0f, PhysicsWorld::ALL_LAYERS, hit));
  EXPECT_EQ(hit.HitNode(), ball);
  EXPECT_NEAR(hit.Distance, 4.0f, 0.02f);
  EXPECT_NEAR(hit.Normal.y, 1.0f, 1e-2f);
}

TEST_F(PhysicsTest, QueriesSeeMovesMadeSinceTheLastStep) {
  Node* note = Box("Note", {0, 0, 0}, {1, 0.1f, 1}, true);
  Tick(60);  // long at rest
  RaycastHit hit;
  note->SetPosition({5, 0, 0});
  ASSERT_TRUE(mWorld.Raycast({5, 10, 0}, DOWN, UNLIMITED, PhysicsWorld::ALL_LAYERS, hit));
  EXPECT_EQ(hit.HitNode(), note);
  // The old place must be empty as well, not just the new one filled.
  EXPECT_FALSE(mWorld.Raycast({0, 10, 0}, DOWN, UNLIMITED, PhysicsWorld::ALL_LAYERS, hit));
  // Now it is moving: every further query in the same frame follows it.
  note->SetPosition({8, 1, 0});
  ASSERT_TRUE(mWorld.Raycast({8, 10, 0}, DOWN, UNLIMITED, PhysicsWorld::ALL_LAYERS, hit));
  // Centre at y = 1 plus half of 0.1 puts the top at 1.05.
  EXPECT_NEAR(hit.Distance, 8.95f, 0.02f);
  note->SetLocalScale({1, 10, 1});
  ASSERT_TRUE(mWorld.Raycast({8, 10, 0}, DOWN, UNLIMITED, PhysicsWorld::ALL_LAYERS, hit));
  // Scaling y by 10 makes the note 1 high, so its top rises to 1.5 without any change of position.
  EXPECT_NEAR(hit.Distance, 8.5f, 0.02f);
  // A volume carried by its parent is followed too, however often it moves in the frame.
  Node* holder = mScene.CreateNode("Holder");
  Node* child = Box("Child", {20, 0, 0}, {1, 0.1f, 1}, true);
  child->SetParent(holder, true);
  Tick();
  // The child is 1 wide and each move is at least 1, so a ray at the new x would miss a volume
  // left at its former place.
  for (float x : {21.0f, 23.0f, 26.0f}) {
    holder->SetPosition({x - 20.0f, 0, 0});
    ASSERT_TRUE(mWorld.Raycast({x, 10, 0}, DOWN, UNLIMITED, PhysicsWorld::ALL_LAYERS, hit)) << x;
    EXPECT_EQ(hit.HitNode(), child);
  }
}

TEST_F(PhysicsTest, OverlapQueriesFindTheVolumesInside) {
  Box("A", {0, 0, 0}, {1, 1, 1}, false, 1);
  Box("B", {1.2f, 0, 0}, {1, 1, 1}, true, 2);
  Box("C", {5, 0, 0}, {1, 1, 1}, false, 1);
  Tick();
  std::vector<Collider*> found;
  const glm::quat none(1, 0, 0, 0);
  // The query box spans x 0.3 to 0.9; A ends at 0.5 and B starts at 0.7, so it reaches into both.
  EXPECT_EQ(mWorld.OverlapBox({0.6f, 0, 0}, {0.3f, 0.3f, 0.3f}, none, PhysicsWorld::ALL_LAYERS, found), 2u);
  EXPECT_EQ(mWorld.OverlapBox({0.6f, 0, 0}, {0.3f, 0.3f, 0.3f}, none, PhysicsWorld::ALL_LAYERS, found, false), 1u);
  EXPECT_EQ(found[0]->GetNode()->Name(), "A");
  // The sphere covers x 0.8 to 5.2: B is inside but on layer 2, A ends short at 0.5, and only C
  // remains.
  EXPECT_EQ(mWorld.OverlapSphere({3, 0, 0}, 2.2f, 1u << 1, found), 1u);
  EXPECT_EQ(found[0]->GetNode()->Name(), "C");
  EXPECT_EQ(mWorld.OverlapSphere({3, 0, 0}, 0.5f, PhysicsWorld::ALL_LAYERS, found), 0u);
}

// Bad input must give a plain miss. The box sits under the rays' origin and within 20 units, so
// the valid cast at the end shows that the scene itself could be hit.
TEST_F(PhysicsTest, MeaninglessCastsHitNothing) {
  Box("A", {0, 0, 0}, {1, 1, 1}, false);
  Tick();
  RaycastHit hit;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(mWorld.Raycast({nan, 10, 0}, DOWN, 20.0f, PhysicsWorld::ALL_LAYERS, hit));
  EXPECT_FALSE(mWorld.Raycast({0, 10, 0}, {0, 0, 0}, 20.0f, PhysicsWorld::ALL_LAYERS, hit));
  EXPECT_FALSE(mWorld.Raycast({0, 10, 0}, DOWN, -1.0f, PhysicsWorld::ALL_LAYERS, hit));
  EXPECT_FALSE(
      mWorld.BoxCast({0, 10, 0}, {nan, 1, 1}, glm::quat(1, 0, 0, 0), DOWN, 20.0f, PhysicsWorld::ALL_LAYERS, hit));
  // A ray that starts inside a volume does not hit it.
  EXPECT_FALSE(mWorld.Raycast({0, 0, 0}, DOWN, 20.0f, PhysicsWorld::ALL_LAYERS, hit));
  // Non-normalized directions are fine.
  EXPECT_TRUE(mWorld.Raycast({0, 10, 0}, {0, -3, 0}, 20.0f, PhysicsWorld::ALL_LAYERS, hit));
  // Distance stays in world units, 9.5, rather than being divided by the direction's length of 3.
  EXPECT_NEAR(hit.Distance, 9.5f, 0.02f);
}

}  // namespace
