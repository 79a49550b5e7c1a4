// The key, the new pipe and the money bundle, spawned from the real pool
// templates and touched by the real machine.
#include <string>
#include <vector>

#include "core/pool/CollectParticleObject.h"
#include "furniture/FurnitureFixture.h"
#include "level/CollectableKey.h"
#include "level/CollectableMoney.h"
#include "level/CollectablePipe.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Collider.h"
#include "support/LogCapture.h"

namespace furnituretest {
namespace {

const glm::vec3 Y{0.0f, 1.0f, 0.0f};

// Where the runner stands: the machine's main volume reaches the track there.
constexpr glm::vec3 AT_MACHINE{0.0f, 0.0f, 10.0f};

// Tests place a pick-up at z = 30 or further, clear of the machine at z = 10, then move its node
// to AT_MACHINE. The touch so falls in a frame the test chooses.
class CollectableTest : public FurnitureTest {
 public:
  template <typename T>
  T* SpawnAt(ObjectTypes type, const glm::vec3& at) {
    return Pools->SpawnItem<T>(type, at);
  }
  // Walks the scene's components and skips pooled bursts that are not active. With several active
  // it returns the last one visited, and with none it returns null, so callers assert on the
  // result.
  CollectParticleObject* Burst() {
    CollectParticleObject* found = nullptr;
    Scene.ForEachComponent([&found](engine::Component& c) {
      if (auto* p = dynamic_cast<CollectParticleObject*>(&c); p && p->IsActive) found = p;
    });
    return found;
  }
};

// --- key ---

TEST_F(CollectableTest, AKeySpinsUntilTheMachineTakesItThenCountsOnceAndBursts) {
  Start();
  PlaceRunner(AT_MACHINE.x, AT_MACHINE.z);
  int raised = 0;
  auto subscription = Players->OnKeyCollected.Subscribe([&raised] { ++raised; });
  InitializeLevel();
  auto* key = SpawnAt<CollectableKey>(ObjectTypes::CollectableKey, {0.0f, 0.0f, 30.0f});
  ASSERT_NE(key, nullptr);
  // Key and level are linked by hand in both directions. Taking the key must clear the level's
  // side, which is checked after the touch.
  key->Level = TheLevel;
  TheLevel->CollectableKey = key;
  ASSERT_NE(key->SpinHolder, nullptr);
  // The turn is multiplied on the right of this start rotation, so it is about the holder's own
  // axis and holds even if the holder does not start at identity.
  const glm::quat start = key->SpinHolder->LocalRotation();
  Run(1.25f);  // a quarter of its 5 s turn, about its up axis
  EXPECT_TRUE(SameRotation(key->SpinHolder->LocalRotation(), start * Turn(90.0f, Y)));

  key->GetNode()->SetPosition(AT_MACHINE);
  Frame();
  EXPECT_EQ(raised, 1);
  EXPECT_FALSE(key->IsActive);
  EXPECT_FALSE(key->IsSpinning());
  EXPECT_EQ(TheLevel->CollectableKey, nullptr);
  CollectParticleObject* burst = Burst();
  ASSERT_NE(burst, nullptr);
  EXPECT_NEAR(glm::distance(burst->GetNode()->Position(), AT_MACHINE + glm::vec3(0.0f, 2.0f, 0.0f)), 0.0f, 1e-4f);
  engine::ParticleSystem* ps = burst->GetParticleSystem();
  EXPECT_TRUE(ps->IsPlaying());
  // The burst must borrow the key's own mesh and material, so its particles match what was picked
  // up.
  EXPECT_EQ(ps->Mesh, key->Mesh);
  EXPECT_EQ(ps->RenderMaterial, key->Material);

  // Calling the handler directly bypasses physics, so the count stays at 1 only if the key itself
  // ignores a touch after it was taken.
  key->OnInteract();  // a late touch of the key back in the pool
  EXPECT_EQ(raised, 1);
}

// --- pipe ---

struct PipeCase {
  // Comma-separated model numbers counted from 1, where the entry at PipeLevel picks the look. In
  // "4,7,1,..." level 0 reads 4, which is index 3, and level 1 reads 7, which is index 6.
  const char* Order;  // NewPipeOfferOrder, empty for the default
  int PipeLevel;
  int Look;  // 0-based catalogue look the pick-up shows
};

class PipePickup : public CollectableTest, public ::testing::WithParamInterface<PipeCase> {};

TEST_P(PipePickup, ShowsTheNextPipeInOfferOrderAndLendsThatPipeToTheMachine) {
  const PipeCase c = GetParam();
  // Stored before Start so that the order is in place whenever it is first read.
  if (*c.Order) engine::RemoteConfigStore::Instance().Set("NewPipeOfferOrder", c.Order);
  Start();
  // Set before the spawn, because the look is checked straight after it with no frame in between.
  Data().PipeObjectLevel = c.PipeLevel;
  PlaceRunner(AT_MACHINE.x, AT_MACHINE.z);
  auto* pipe = SpawnAt<CollectablePipe>(ObjectTypes::CollectablePipe, {0.0f, 0.0f, 30.0f});
  ASSERT_NE(pipe, nullptr);
  ASSERT_EQ(pipe->DefaultMeshObjects.size(), 10u);
  EXPECT_EQ(pipe->GetLevel(), c.PipeLevel);
  EXPECT_EQ(pipe->ShownModel(), pipe->DefaultMeshObjects[static_cast<std::size_t>(c.Look)]);
  int shown = 0;
  for (engine::Node* model : pipe->DefaultMeshObjects) shown += model->ActiveSelf() ? 1 : 0;
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(pipe->IsSpinning());
  EXPECT_TRUE(pipe->IsFloating());

  pipe->GetNode()->SetPosition(AT_MACHINE);
  Frame();
  EXPECT_FALSE(pipe->IsActive);
  EXPECT_TRUE(Runner->IsPipeBoostActive);
  // The machine's pipe now wears the same catalogue look: its head and its colour.
  PipeObject& machinePipe = *Parts.PipeObject;
  // The machine counts its shown pipe one higher than PipeObjectLevel: level 0 shows as 1, and
  // level 9 as 10.
  EXPECT_EQ(machinePipe.GetShownLevel(), c.PipeLevel + 1);
  // PipeHeaders follows the offer order and DefaultPipeHeaders the catalogue. For the "4,7,..."
  // order at level 1, entry 1 of the first must be entry 6 of the second.
  EXPECT_EQ(machinePipe.PipeHeaders[static_cast<std::size_t>(c.PipeLevel)],
            machinePipe.DefaultPipeHeaders[static_cast<std::size_t>(c.Look)]);
  // The two material lists are offset by one: entry 0 of the pick-up's list matches entry 1 of the
  // machine's. Colours are compared, since the materials need not be the same object.
  EXPECT_EQ(
      pipe->Materials[static_cast<std::size_t>(c.PipeLevel)]->GetColor(engine::ColorProperty::BaseColor),
      machinePipe.PipeMaterials[static_cast<std::size_t>(c.PipeLevel + 1)]->GetColor(engine::ColorProperty::BaseColor));

  // Back in the pool every model is hidden; the burst plays a moment later.
  for (engine::Node* model : pipe->DefaultMeshObjects) EXPECT_FALSE(model->ActiveSelf());
  EXPECT_FALSE(pipe->IsSpinning());
  EXPECT_FALSE(pipe->IsFloating());
  CollectParticleObject* burst = Burst();
  ASSERT_NE(burst, nullptr);
  EXPECT_FALSE(burst->GetParticleSystem()->IsPlaying());
  EXPECT_EQ(burst->GetParticleSystem()->RenderMaterial, pipe->Materials[static_cast<std::size_t>(c.PipeLevel)]);
  // The burst is already active but silent in the frame of the touch; 0.12 s is enough for its
  // delay to run out.
  Run(0.12f);
  EXPECT_TRUE(burst->GetParticleSystem()->IsPlaying());
}

INSTANTIATE_TEST_SUITE_P(Orders, PipePickup,
                         ::testing::Values(PipeCase{"", 0, 0}, PipeCase{"4,7,1,2,3,5,6,8,9,10", 0, 3},
                                           PipeCase{"4,7,1,2,3,5,6,8,9,10", 1, 6},
                                           PipeCase{"10,9,8,7,6,5,4,3,2,1", 9, 0}));

TEST_F(CollectableTest, APipeOrderNamingAModelTheSceneLacksIsReportedAndTheDefaultOrderUsed) {
  // There are ten models, so 11 names none. The whole order must be dropped: skipping just the bad
  // entry would show model 2, at index 1, instead of index 0.
  engine::RemoteConfigStore::Instance().Set("NewPipeOfferOrder", "11,2,3,4,5,6,7,8,9,10");
  // Capturing begins before Start so that an error logged during start-up is caught as well as one
  // logged at the spawn.
  LogCapture log;
  Start();
  auto* pipe = SpawnAt<CollectablePipe>(ObjectTypes::CollectablePipe, {0.0f, 0.0f, 30.0f});
  ASSERT_NE(pipe, nullptr);
  EXPECT_EQ(pipe->ShownModel(), pipe->DefaultMeshObjects[0]);
  bool named = false;
  for (const std::string& line : log.Errors())
    named |= line.find("CollectablePipe : NewPipeOfferOrder") != std::string::npos;
  EXPECT_TRUE(named);
}

TEST_F(CollectableTest, APipeTakenMidFloatFloatsFromItsDesignedHeightNextTime) {
  Start();
  auto* pipe = SpawnAt<CollectablePipe>(ObjectTypes::CollectablePipe, {0.0f, 0.0f, 30.0f});
  // Read before a frame has run, while the float has not yet moved the holder.
  const float designed = pipe->CanvasHolder->LocalPosition().y;
  Run(0.2f);
  Pools->DeSpawnItem(pipe);
  auto* again = SpawnAt<CollectablePipe>(ObjectTypes::CollectablePipe, {0.0f, 0.0f, 30.0f});
  // The pool must hand back the same object, or the height check below would say nothing about
  // reuse.
  ASSERT_EQ(again, pipe);
  EXPECT_FLOAT_EQ(again->CanvasHolder->LocalPosition().y, designed);
  Run(0.4f);  // up by 0.2 in 0.4 s
  EXPECT_NEAR(again->CanvasHolder->LocalPosition().y, designed + 0.2f, 0.01f);
}

// --- money bundle ---

TEST_F(CollectableTest, AMoneyBundleTouchedTwiceAddsThirtyOnce) {
  Start();
  PlaceRunner(AT_MACHINE.x, AT_MACHINE.z);
  M().TotalMoney = 100.0f;
  auto* bundle = SpawnAt<CollectableMoney>(ObjectTypes::CollectableMoney, {0.0f, 0.0f, 30.0f});
  ASSERT_NE(bundle, nullptr);
  // A bundle spawns at zero scale and grows to full size within 0.2 s.
  EXPECT_EQ(bundle->GetNode()->LocalScale(), glm::vec3(0.0f));
  Run(0.2f);
  EXPECT_NEAR(bundle->GetNode()->LocalScale().x, 1.0f, 1e-4f);

  bundle->GetNode()->SetPosition(AT_MACHINE);
  Frame();
  EXPECT_FLOAT_EQ(M().TotalMoney, 130.0f);
  EXPECT_FALSE(bundle->Volume->Enabled());
  // A direct call does not depend on the volume that was just disabled, so the bundle's own
  // collected state has to stop a second 30.
  bundle->OnInteract();  // a second volume of the machine in the same step
  // Driving off and back onto it again.
  bundle->GetNode()->SetPosition({0.0f, 0.0f, 30.0f});
  // A frame away from the machine ends the contact, so moving back would count as a new touch.
  Frame();
  bundle->GetNode()->SetPosition(AT_MACHINE);
  Frame();
  EXPECT_FLOAT_EQ(M().TotalMoney, 130.0f);
}

TEST_F(CollectableTest, ACollectedBundleStaysShrunkInTheSceneUntilTheMainMenu) {
  Start();
  PlaceRunner(AT_MACHINE.x, AT_MACHINE.z);
  auto* taken = SpawnAt<CollectableMoney>(ObjectTypes::CollectableMoney, AT_MACHINE);
  auto* left = SpawnAt<CollectableMoney>(ObjectTypes::CollectableMoney, {0.0f, 0.0f, 40.0f});
  ASSERT_NE(taken, left);
  Run(0.2f);  // it reaches the machine's volume as it grows
  ASSERT_TRUE(taken->IsCollected());
  // Well after the pick-up the bundle is still active, merely scaled to zero: collecting it does
  // not return it to the pool.
  Run(2.0f);
  EXPECT_TRUE(taken->IsActive);
  EXPECT_EQ(taken->GetNode()->LocalScale(), glm::vec3(0.0f));
  EXPECT_TRUE(left->IsActive);

  // The reset returns both bundles, the collected one and the untouched one.
  Gm->ResetToMainMenu();
  EXPECT_FALSE(taken->IsActive);
  EXPECT_FALSE(left->IsActive);
  // Out again, it is whole and can be taken.
  auto* next = SpawnAt<CollectableMoney>(ObjectTypes::CollectableMoney, {0.0f, 0.0f, 40.0f});
  // A reused bundle must have lost its collected state and got its volume back, or it could not be
  // taken again.
  EXPECT_FALSE(next->IsCollected());
  EXPECT_TRUE(next->Volume->Enabled());
}

}  // namespace
}  // namespace furnituretest
