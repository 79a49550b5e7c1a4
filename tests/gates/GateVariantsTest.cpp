// The payment area's pooled stripes, the secret gate's hidden parts, the
// sliding gate's slide and push, and the double-press gate pick-up.
#include <gtest/gtest.h>

#include "GateWorld.h"
#include "core/Constants.h"
#include "level/DoublePressGate.h"
#include "level/SecretDoor.h"
#include "level/SecretDoorUnlockParticle.h"
#include "level/SlidingDoor.h"
#include "progression/BoosterBase.h"
#include "scene/levels/LevelLooks.h"
#include "scene/levels/LevelTemplates.h"

using namespace gatetest;

namespace {

constexpr float GATE_Z = 30.0f;

// Material is compared by address, so each case must name the shared instance that LevelLooks
// hands out; an equal copy would not match.
struct StripeCase {
  GateType Type;
  const engine::Material* Material;
};

class GateStripeTest : public GateWorld, public ::testing::WithParamInterface<StripeCase> {};

}  // namespace

TEST_P(GateStripeTest, TwentyPooledStripesHalfAUnitApartFormThePaymentArea) {
  LevelFile::Gate record = GateAt(GATE_Z, GetParam().Type, 1, 2.0f);
  record.Width = 6.9f;
  Door* door = AddGate(record);
  StartLevel(1);
  // An assertion, not an expectation: the loop indexes GateLines up to this count and would read
  // past the end of a shorter list.
  ASSERT_EQ(door->GateLines.size(), static_cast<std::size_t>(Constants::DEFAULT_GATE_INTERACTION_SLOT));
  for (int k = 0; k < Constants::DEFAULT_GATE_INTERACTION_SLOT; ++k) {
    GateLine* line = door->GateLines[static_cast<std::size_t>(k)];
    engine::Node* node = line->GetNode();
    EXPECT_TRUE(line->IsActive);
    EXPECT_EQ(line->Order, k);
    EXPECT_EQ(line->Gate, door);
    EXPECT_EQ(node->Parent(), door->GetNode());
    EXPECT_EQ(node->Layer(), LAYERS::GATE_LINE);
    // Positions are stripe centres, hence the extra quarter unit: stripe 0 sits at 29.75 and
    // covers 29.5 to 30, stripe 19 sits at 20.25 and covers 20 to 20.5. Order therefore counts
    // away from the gate.
    EXPECT_NEAR(node->Position().z, GATE_Z - 0.25f - 0.5f * static_cast<float>(k), 1e-4f) << k;
    // World scale, because the stripe is a child of the gate and its own scale alone would not
    // show the width on the track.
    EXPECT_NEAR(node->LossyScale().x, 6.9f, 1e-4f);
    EXPECT_EQ(line->MeshRenderer->SharedMaterial, GetParam().Material);
  }
  // 20 stripes x 0.5: the collider is as deep as the stripes together.
  EXPECT_NEAR(door->ColliderObject->LocalScale().z, 10.0f, 1e-4f);
  // One pool of stripes: every stripe out of it, but the level-end track's, belongs to this gate.
  EXPECT_EQ(OutOfPool<GateLine>() - LevelEndStripes(), Constants::DEFAULT_GATE_INTERACTION_SLOT);
}

INSTANTIATE_TEST_SUITE_P(Table, GateStripeTest,
                         ::testing::Values(StripeCase{GateType::Rate, &LevelLooks::GateStripe(GateType::Rate)},
                                           StripeCase{GateType::Width, &LevelLooks::GateStripe(GateType::Width)},
                                           StripeCase{GateType::Length, &LevelLooks::GateStripe(GateType::Length)},
                                           // a range gate keeps the stripe's own material
                                           StripeCase{GateType::Range, &LevelLooks::GateStripePlain()}),
                         [](const ::testing::TestParamInfo<StripeCase>& info) {
                           // gtest needs a different name for each case; every gate type appears
                           // once in the table, so the type's name is enough.
                           return std::string(ToString(info.param.Type));
                         });

// Gives a stripe a look and an order that differ from the defaults, returns it to the pool, then
// spawns again and expects each of those changes to be gone. A property left over here would show
// up on the next gate or track piece that draws the same stripe.
TEST_F(GateWorld, AStripeBackFromThePoolHasLostItsLastOwnersLook) {
  StartLevel(1);
  const engine::Template stripe = FurnitureBuilders::GateLineTemplate();
  GateLine* line = Pools->SpawnItem<GateLine>(stripe, {0.0f, 0.0f, 5.0f});
  ASSERT_NE(line, nullptr);
  line->SetMaterial(GateType::Rate);
  line->SetWidth(3.2f);
  line->MeshRenderer->SetColor(engine::ColorProperty::BaseColor, {1.0f, 0.0f, 0.0f, 1.0f});  // a level-end tint
  line->Order = 27;
  Pools->DeSpawnItem(line);
  GateLine* again = Pools->SpawnItem<GateLine>(stripe, {0.0f, 0.0f, 6.0f});
  // Must hold before the rest means anything: a different stripe would have the default look
  // without any reset.
  ASSERT_EQ(again, line);  // the same stripe, reused
  EXPECT_EQ(again->MeshRenderer->SharedMaterial, &LevelLooks::GateStripePlain());
  EXPECT_FALSE(again->MeshRenderer->HasOverride(engine::ColorProperty::BaseColor));
  EXPECT_FLOAT_EQ(again->GetNode()->LocalScale().x, 1.0f);
  EXPECT_EQ(again->Order, 0);
  EXPECT_EQ(again->Gate, nullptr);
}

// The gate costs 20 x 4 = 80 and a stamp of this machine pays 4, so both stamps land on a gate
// that is still locked.
TEST_F(GateWorld, EverySlotOverTheAreaSeesItsStripeAndTheGate) {
  Door* door = AddGate(GateAt(GATE_Z, GateType::Rate, 1, 20.0f));
  StartLevel(1);
  // One stamp near the gate and one near the far end of the area. On an edge, rounding could give
  // either neighbour; inside a stripe the division is clear, for example depth 2.1 / 0.5 = 4.2,
  // stripe 4.
  for (float z : {GATE_Z - 2.1f, GATE_Z - 8.9f}) {  // off the stripe edges
    StampAt(z);
    for (SpawnParts* slot : M().SpawnParts) {
      const float depth = GATE_Z - slot->GetNode()->Position().z;
      ASSERT_NE(slot->InteractedGateLine, nullptr) << depth;
      EXPECT_EQ(slot->InteractedGateLine->GetOrder(), static_cast<int>(depth / 0.5f)) << depth;
      EXPECT_EQ(slot->InteractedGate, static_cast<IStampableGate*>(door));
    }
  }
  // 12 units back, past the area's 10. The slots still held the gate from the stamp before, so
  // this also checks that a stamp over nothing clears it.
  StampAt(GATE_Z - 12.0f);  // behind the area
  for (SpawnParts* slot : M().SpawnParts) EXPECT_EQ(slot->InteractedGate, nullptr);
}

// --- secret gate ---

TEST_F(GateWorld, ASecretGatesPartsRiseOutOfTheGroundWhenItUnlocks) {
  LevelFile::Gate record = GateAt(GATE_Z, GateType::Length, 1, 1.0f);
  record.Kind = LevelFile::GateKind::Secret;
  record.SecretParts = {{-1.5f, 0.0f, 1.0f}, {1.5f, 0.0f, 1.0f}};
  // The record's Kind decides which class AddGate builds; the cast fails the test if a plain gate
  // comes back.
  auto* door = dynamic_cast<SecretDoor*>(AddGate(record));
  ASSERT_NE(door, nullptr);
  StartLevel(1);
  ASSERT_EQ(door->DefaultPositions.size(), 2u);
  // DefaultPositions keeps the raised places, and activation has already sunk the parts below them
  // by SINK_DEPTH.
  const glm::vec3 up = door->DefaultPositions[0];
  EXPECT_NEAR(door->SecretParts[0]->Position().y, up.y - SecretDoor::SINK_DEPTH, 1e-4f);

  StampAt(GATE_Z - 2.9f);  // 4 of 4: unlocked at once
  ASSERT_TRUE(door->CanInteract());
  // Searches the whole scene, since the burst is not reached through the gate, and counts active
  // ones only.
  auto bursts = [this] {
    std::vector<SecretDoorUnlockParticle*> out;
    Scene.ForEachComponent([&out](engine::Component& c) {
      if (auto* p = dynamic_cast<SecretDoorUnlockParticle*>(&c); p && p->IsActive) out.push_back(p);
    });
    return out;
  };
  Run(0.1f);
  EXPECT_TRUE(bursts().empty());  // the burst waits 0.15 s
  Run(0.5f);                      // past the rise and the gate's pop, which scales the parts with it
  for (std::size_t i = 0; i < 2; ++i)
    EXPECT_NEAR(door->SecretParts[i]->Position().y, door->DefaultPositions[i].y, 1e-4f);
  // One burst for the gate as a whole, not one for each of its two parts.
  ASSERT_EQ(bursts().size(), 1u);
  const glm::vec3 at = bursts()[0]->GetNode()->Position();
  EXPECT_NEAR(at.x, 2.0f, 1e-4f);
  EXPECT_NEAR(at.y, 3.5f, 1e-4f);
  EXPECT_NEAR(at.z, GATE_Z, 1e-4f);

  // Leaving the level puts the parts back where the scene has them.
  TheLevel->Deactivate();
  EXPECT_NEAR(door->SecretParts[1]->Position().y, door->DefaultPositions[1].y, 1e-4f);
  // The gate was unlocked in the earlier activation, yet its parts are sunk again, so the rise can
  // play anew.
  TheLevel->Activate();
  EXPECT_NEAR(door->SecretParts[1]->Position().y, door->DefaultPositions[1].y - SecretDoor::SINK_DEPTH, 1e-4f);
}

// --- sliding gate ---

namespace {

// ZDifference and AnimTime shape the z slides only: 1.5 either way in 2 s. The x slides run
// between -2.3 and 2.3 in 3 s although the record says 2.
struct SlideCase {
  SlidingType Type;
  bool AlongX;
  float From;  // relative to the gate's place along the track for z slides
  float To;
  float Time;
};

class GateSlideTest : public GateWorld, public ::testing::WithParamInterface<SlideCase> {};

}  // namespace

// Samples one full cycle: start, middle, far end, start again. ToBack, for instance, is at 1.5, at
// 0 after 1 s, at -1.5 after 2 s and back at 1.5 after 4 s. The 0.1 tolerance leaves room for a
// few frames, as an x slide covers about 1.5 units a second.
TEST_P(GateSlideTest, ASlidingGateSlidesBackAndForthForEver) {
  const SlideCase& c = GetParam();
  LevelFile::Gate record = GateAt(GATE_Z, GateType::Rate, 1, 2.0f);
  record.Kind = LevelFile::GateKind::Sliding;
  record.Sliding = c.Type;
  record.ZDifference = 1.5f;
  record.AnimTime = 2.0f;
  auto* door = dynamic_cast<SlidingDoor*>(AddGate(record));
  ASSERT_NE(door, nullptr);
  StartLevel(1);
  auto along = [&] {
    const glm::vec3 p = door->GetNode()->Position();
    return c.AlongX ? p.x : p.z - GATE_Z;
  };
  EXPECT_NEAR(along(), c.From, 0.1f);
  Run(c.Time * 0.5f);
  EXPECT_NEAR(along(), (c.From + c.To) * 0.5f, 0.1f);  // linear
  Run(c.Time * 0.5f);
  EXPECT_NEAR(along(), c.To, 0.1f);
  Run(c.Time);
  EXPECT_NEAR(along(), c.From, 0.1f);  // and back
  EXPECT_TRUE(door->IsSliding());
}

INSTANTIATE_TEST_SUITE_P(Table, GateSlideTest,
                         ::testing::Values(SlideCase{SlidingType::ToRight, true, -2.3f, 2.3f, 3.0f},
                                           SlideCase{SlidingType::ToLeft, true, 2.3f, -2.3f, 3.0f},
                                           SlideCase{SlidingType::ToBack, false, 1.5f, -1.5f, 2.0f},
                                           SlideCase{SlidingType::ToFront, false, -1.5f, 1.5f, 2.0f}),
                         [](const ::testing::TestParamInfo<SlideCase>& info) {
                           return std::string(ToString(info.param.Type));
                         });

// Calls UpdateValue directly, so each payment is exactly 3 and its timing against the push is
// known. The price of 80 keeps the gate locked throughout.
TEST_F(GateWorld, StampsPushAGateSlidingAcrossOneStepDownTheTrackAtATime) {
  LevelFile::Gate record = GateAt(GATE_Z, GateType::Rate, 1, 20.0f);
  record.Kind = LevelFile::GateKind::Sliding;
  record.Sliding = SlidingType::ToRight;
  auto* door = static_cast<SlidingDoor*>(AddGate(record));
  StartLevel(1);
  door->UpdateValue(3, 1);
  // Paid in full but adds no second step: after the push the gate is 0.5 further on, not 1.0.
  door->UpdateValue(3, 1);  // while the first push runs
  EXPECT_TRUE(door->IsPushing());
  Run(0.2f);
  EXPECT_FALSE(door->IsPushing());
  EXPECT_NEAR(door->GetNode()->Position().z, GATE_Z + 0.5f, 1e-3f);
  door->UpdateValue(0, 1);  // a refresh is no push
  EXPECT_FALSE(door->IsPushing());
  door->UpdateValue(3, 1);
  Run(0.2f);
  EXPECT_NEAR(door->GetNode()->Position().z, GATE_Z + 1.0f, 1e-3f);
  // Three payments of 3 were taken although only two of them moved the gate.
  EXPECT_EQ(door->Health, door->DefaultHealth - 9);

  // Driving through stops the slide where it is; the next activation starts it again.
  door->Interacted();
  EXPECT_FALSE(door->IsSliding());
  const float x = door->GetNode()->Position().x;
  // Long enough to notice a slide that had not stopped, which would cover roughly 0.77 units in
  // this time.
  Run(0.5f);
  EXPECT_FLOAT_EQ(door->GetNode()->Position().x, x);
  TheLevel->Activate();
  EXPECT_TRUE(door->IsSliding());
  // Activation also takes back the two pushes, 1.0 in all.
  EXPECT_NEAR(door->GetNode()->Position().z, GATE_Z, 1e-4f);
}

// --- the double-press gate ---

namespace {

class DoublePressGateTest : public GateWorld {
 public:
  // The base set-up has to run first, as the lines after it use the world's pools, scene and
  // level. The pool entry and the spawn point must both be in place before a test calls
  // SpawnDoublePressGate; z 20 lies inside the 16 to 22 that the tests drive.
  void SetUp() override {
    GateWorld::SetUp();
    PoolPrefab& entry = Pools->PoolPrefabs[static_cast<std::size_t>(ObjectTypes::DoublePressGate)];
    entry.Prefab = LevelTemplates::DoublePressGate();
    entry.InitialPoolSize = 1;
    TheLevel->DoublePressGateSpawnTransform = Scene.CreateNode("DoublePressSpawn", LevelNode);
    TheLevel->DoublePressGateSpawnTransform->SetPosition({0.0f, 0.0f, 20.0f});
  }
  BoosterBase* Booster() { return Boosters->GetBooster(BoosterTypes::DoublePress); }
};

}  // namespace

TEST_F(DoublePressGateTest, DrivingThroughStartsTheBoosterLeavesItsOfferAndTakesTheGateAway) {
  StartLevel(1);
  TheLevel->SpawnDoublePressGate();
  // Kept in a local because the level drops its own pointer once the gate is taken away, and the
  // checks below still look at the gate.
  DoublePressGate* gate = TheLevel->DoublePressGate;
  ASSERT_NE(gate, nullptr);
  // Counted after the spawn, so the gate's own subscription is included. One fewer at the end
  // shows that it unsubscribed; otherwise a gate back in the pool would still react to the
  // booster.
  const std::size_t listeners = Booster()->OnActive.SubscriberCount();
  DriveThrough(16.0f, 22.0f);
  EXPECT_TRUE(Booster()->IsRunning());
  EXPECT_TRUE(Booster()->HasOfferToShow(false));
  EXPECT_FALSE(gate->IsActive);
  EXPECT_EQ(TheLevel->DoublePressGate, nullptr);
  EXPECT_EQ(gate->Level, nullptr);
  EXPECT_EQ(Booster()->OnActive.SubscriberCount(), listeners - 1);
}

// The gate leaves when the booster becomes active, whoever started it, and not because the machine
// drove through. The first half starts the booster without touching the gate; the second drives
// through while no new start is possible.
TEST_F(DoublePressGateTest, ABoosterStartedElsewhereTakesTheGateAwayButARunningOneDoesNot) {
  StartLevel(1);
  TheLevel->SpawnDoublePressGate();
  DoublePressGate* gate = TheLevel->DoublePressGate;
  ASSERT_NE(gate, nullptr);
  ASSERT_TRUE(Booster()->Activate());  // bought on the main menu
  EXPECT_FALSE(gate->IsActive);
  EXPECT_EQ(TheLevel->DoublePressGate, nullptr);

  // Spawned while the booster runs: driving through cannot start it again,
  // so the gate stays, and the offer is still left pending.
  TheLevel->SpawnDoublePressGate();
  gate = TheLevel->DoublePressGate;
  ASSERT_NE(gate, nullptr);
  DriveThrough(16.0f, 22.0f);
  EXPECT_TRUE(gate->IsActive);
  EXPECT_TRUE(Booster()->HasOfferToShow(false));
  // The booster ending is not a start either, so the gate still stays.
  Booster()->Deactivate();
  EXPECT_TRUE(gate->IsActive);
}
