// Money bundles: tiers and looks, the grid place test, landing on the stacking
// area, on another bundle (both merge directions) and on a stack obstacle.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "MachineFixture.h"
#include "core/pool/CoinObject.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/WorldText.h"

using namespace machinetest;

// Takes the values on both sides of each threshold: 49 is still tier 0 and 50 is tier 1, up to
// 1999 in tier 5 and 2000 in tier 6. The last row shows that the top tier has no upper end.
TEST(BankrollTiers, FollowTheBundleThresholds) {
  const std::pair<int, int> table[] = {{0, 0},   {49, 0},  {50, 1},  {99, 1},   {100, 2},  {199, 2},  {200, 3},
                                       {499, 3}, {500, 4}, {999, 4}, {1000, 5}, {1999, 5}, {2000, 6}, {90000, 6}};
  for (auto [value, tier] : table) EXPECT_EQ(BankrollObject::GetBundleTier(value), tier) << value;
}

TEST(BankrollPlaces, AreMultiplesOfOnePointFiveSixWithinATenth) {
  EXPECT_TRUE(BankrollObject::IsOnPlace(3.15f));  // 3.12 + 0.03
  // The nearest multiple is 3.12, which is 0.28 away and so outside the tenth.
  EXPECT_FALSE(BankrollObject::IsOnPlace(3.4f));
  EXPECT_TRUE(BankrollObject::IsOnPlace(-3.15f));
  EXPECT_TRUE(BankrollObject::IsOnPlace(0.05f));
  // Half a step lies 0.78 from both 0 and 1.56, as far from a place as a bundle can be.
  EXPECT_FALSE(BankrollObject::IsOnPlace(0.78f));
  EXPECT_FLOAT_EQ(BankrollObject::NearestPlace(0.78f), 1.56f);  // a half step goes away from zero
  EXPECT_FLOAT_EQ(BankrollObject::NearestPlace(-0.78f), -1.56f);
}

// Adds a stack milestone with a landing area around z = 80 to the machine game. Tests shoot
// bundles at chosen points and run the scene until they land.
class BankrollTest : public MachineTest {
 protected:
  // The base set-up and Start() come first, because the milestone is initialized with the running
  // game's manager. The milestone is then made the runner's active one by hand, as no player runs
  // up to it here.
  void SetUp() override {
    MachineTest::SetUp();
    Start();
    milestone = Scene.CreateNode("Milestone")->AddComponent<StackMilestone>();
    milestone->Initialize(Gm);
    Runner->ActiveMilestone = milestone;
    // The area's floor is the milestone's own; the platform around it is the road.
    AddBox("StackArea", LAYERS::STACK_AREA, {0.0f, -0.25f, 80.0f}, {12.0f, 0.5f, 12.0f}, false, milestone->GetNode());
  }

  // Spawns a bundle under the milestone and starts its flight to the given point. It is still in
  // the air on return, so the caller has to run the scene before checking a landing.
  BankrollObject* Shoot(int value, const glm::vec3& to) {
    auto* b = Pools->SpawnItem<BankrollObject>(ObjectTypes::Bankroll, {0.0f, 3.0f, 70.0f}, milestone->GetNode());
    b->GetNode()->SetPosition({0.0f, 3.0f, 70.0f});
    // Adds to the bundle's value, which gives exactly the wanted value because a spawned bundle
    // starts at 0.
    b->SetValue(value);
    b->Place(to);
    return b;
  }

  // The labels of the coin popups on screen, oldest copy first.
  std::vector<std::string> Popups() const {
    std::vector<std::string> texts;
    Scene.ForEachComponent([&texts](engine::Component& c) {
      if (auto* coin = dynamic_cast<CoinObject*>(&c); coin && coin->IsActive) texts.push_back(coin->Text->Text());
    });
    // Sorted as text, so the expected lists do not depend on the order in which the scene visits
    // its components: "30" comes before "50" whichever popped up first.
    std::sort(texts.begin(), texts.end());
    return texts;
  }

  StackMilestone* milestone = nullptr;
};

TEST_F(BankrollTest, TheLookFollowsTheTier) {
  auto* b = Pools->SpawnItem<BankrollObject>(ObjectTypes::Bankroll, glm::vec3(0.0f));
  // The two values lie on either side of the last threshold, so one more unit of money has to swap
  // both the colour and the visible mesh.
  for (auto [value, tier] : {std::pair{1999, 5}, std::pair{2000, 6}}) {
    b->SetDefaultValue(value);
    EXPECT_EQ(b->ValueText->Text(), std::to_string(value));
    EXPECT_EQ(b->ValueText->Color, b->Colors[static_cast<std::size_t>(tier)]);
    for (int i = 0; i < BankrollObject::TIER_COUNT; ++i)
      EXPECT_EQ(b->Meshes[static_cast<std::size_t>(i)]->ActiveSelf(), i == tier) << value << " " << i;
  }
  b->SetValue(5);  // adds
  EXPECT_EQ(b->Value, 2005);
}

TEST_F(BankrollTest, ABundleSettlesOnTheAreaAndIsCounted) {
  BankrollObject* b = Shoot(40, {1.56f, 0.25f, 80.0f});
  // Place takes effect at once: before a single frame has run the bundle is moving and has its
  // small starting scale.
  EXPECT_TRUE(b->IsMoving());
  EXPECT_FLOAT_EQ(b->GetNode()->LocalScale().x, BankrollObject::GROW_FROM);
  Run(0.4f);
  EXPECT_FALSE(b->IsMoving());
  EXPECT_NEAR(glm::length(b->GetNode()->Position() - glm::vec3(1.56f, 0.25f, 80.0f)), 0.0f, 1e-4f);
  EXPECT_FLOAT_EQ(b->GetNode()->LocalScale().x, 1.0f);
  EXPECT_EQ(milestone->Stacked, 40);
  EXPECT_EQ(milestone->Stacks, (std::vector<BankrollObject*>{b}));
  EXPECT_TRUE(b->BoxCollider->Enabled());
  EXPECT_EQ(Popups(), (std::vector<std::string>{"40"}));
}

// One row of the merge table: the x at which both bundles are shot, and whether the lower one then
// counts as standing on a grid place.
struct Landing {
  float X;
  bool LowerOnPlace;
};

// Lets GoogleTest print a failing row as its x instead of raw bytes. It has to be in the same
// namespace as Landing to be found.
std::ostream& operator<<(std::ostream& os, const Landing& l) { return os << "x=" << l.X; }

class BankrollLandingTest : public BankrollTest, public ::testing::WithParamInterface<Landing> {};

TEST_P(BankrollLandingTest, ThirtyOnFiftyMergesByTheLowerBundlesPlace) {
  const float x = GetParam().X;
  BankrollObject* lower = Shoot(50, {x, 0.25f, 80.0f});
  // The lower bundle must have landed before the second shot, or there would be nothing at that x
  // to merge with.
  Run(0.4f);
  ASSERT_EQ(milestone->Stacked, 50);
  BankrollObject* upper = Shoot(30, {x, 0.75f, 80.0f});
  Run(0.4f);
  if (GetParam().LowerOnPlace) {
    // The lower bundle is absorbed: the stacked money grows by the merged 80.
    EXPECT_EQ(upper->Value, 80);
    EXPECT_EQ(milestone->Stacked, 50 + 80);
    EXPECT_EQ(milestone->Stacks, (std::vector<BankrollObject*>{upper}));
    EXPECT_TRUE(upper->BoxCollider->Enabled());
    EXPECT_FALSE(lower->BoxCollider->Enabled());
    EXPECT_EQ(Popups(), (std::vector<std::string>{"50", "80"}));
  } else {
    // The new bundle goes into the lower one: the stacked money grows by its own 30.
    EXPECT_EQ(lower->Value, 80);
    EXPECT_EQ(milestone->Stacked, 50 + 30);
    EXPECT_EQ(milestone->Stacks, (std::vector<BankrollObject*>{lower}));
    EXPECT_TRUE(lower->BoxCollider->Enabled());
    EXPECT_EQ(Popups(), (std::vector<std::string>{"30", "50"}));
  }
  Run(0.6f);  // the absorbed bundle shrinks away into the pool
  // One of the two survives, and it is the one that took over the sum of 80.
  EXPECT_EQ(lower->IsActive, !GetParam().LowerOnPlace);
  EXPECT_EQ(upper->IsActive, GetParam().LowerOnPlace);
}

INSTANTIATE_TEST_SUITE_P(Table, BankrollLandingTest,
                         ::testing::Values(Landing{3.15f, true}, Landing{3.4f, false}, Landing{0.0f, true},
                                           Landing{-0.9f, false}));

TEST_F(BankrollTest, AWrongShotTurnsRedFallsAndIsBackInThePoolOneAndAHalfSecondsLater) {
  AddBox("Obstacle", LAYERS::STACK_OBSTACLE, {-4.0f, 0.5f, 84.0f}, {1.0f, 1.0f, 1.0f}, false);
  BankrollObject* b = Shoot(60, {-4.0f, 1.6f, 84.0f});
  // One frame past the landing, so the wrong state is set but the fall has barely begun.
  Run(0.35f + FRAME);
  ASSERT_TRUE(b->Wrong);
  EXPECT_TRUE(b->Red->ActiveSelf());
  for (engine::Node* m : b->Meshes) EXPECT_FALSE(m->ActiveSelf());
  EXPECT_EQ(b->ValueText->Color, b->Colors.back());
  // From here physics moves the bundle: the body is no longer kinematic, gravity is on, and the
  // capsule replaces the box as its collider.
  EXPECT_FALSE(b->GetBody()->IsKinematic());
  EXPECT_TRUE(b->GetBody()->UseGravity());
  EXPECT_TRUE(b->CapsuleCollider->Enabled());
  EXPECT_FALSE(b->BoxCollider->Enabled());
  EXPECT_EQ(milestone->Stacked, 0);
  const float y = b->GetNode()->Position().y;
  Run(0.5f);
  EXPECT_LT(b->GetNode()->Position().y, y - 0.1f);  // real gravity pulls it down
  // Brackets the return to the pool: 0.5 + 0.85 = 1.35 seconds after the landing the bundle is
  // still out, and 0.2 later, at 1.55, it is back.
  Run(0.85f);
  EXPECT_TRUE(b->IsActive);
  Run(0.2f);
  EXPECT_FALSE(b->IsActive);
}

TEST_F(BankrollTest, NothingBelowMeansNothingMoreHappens) {
  BankrollObject* b = Shoot(20, {40.0f, 0.25f, 80.0f});  // beyond the area's edge
  Run(0.4f);
  // A miss is not a wrong shot: the bundle does not turn red, is not counted and keeps its box
  // collider off.
  EXPECT_FALSE(b->Wrong);
  EXPECT_FALSE(b->BoxCollider->Enabled());
  EXPECT_EQ(milestone->Stacked, 0);
  EXPECT_TRUE(milestone->Stacks.empty());
}

TEST_F(BankrollTest, ASpawnedBundleStartsFresh) {
  BankrollObject* b = Shoot(60, {-4.0f, 1.6f, 200.0f});  // nothing below: no landing at all
  // Called directly, without an obstacle, to put the bundle in its wrong state. The 1.6 seconds
  // that follow outlast the one and a half it needs to get back to the pool.
  b->SetRed();
  Run(1.6f);
  ASSERT_FALSE(b->IsActive);
  auto* again = Pools->SpawnItem<BankrollObject>(ObjectTypes::Bankroll, glm::vec3(0.0f));
  // The pool has to hand out the same object again, otherwise the checks below would look at a
  // bundle that was never red.
  ASSERT_EQ(again, b);
  EXPECT_FALSE(again->Wrong);
  // The 60 of its first life must be gone, since SetValue would add the next shot's money to it.
  EXPECT_EQ(again->Value, 0);
  EXPECT_FALSE(again->Red->ActiveSelf());
  EXPECT_TRUE(again->GetBody()->IsKinematic());
  EXPECT_FALSE(again->GetBody()->UseGravity());
  EXPECT_FALSE(again->BoxCollider->Enabled());
  EXPECT_FALSE(again->CapsuleCollider->Enabled());
  EXPECT_EQ(again->GetNode()->LocalScale(), glm::vec3(1.0f));
}
