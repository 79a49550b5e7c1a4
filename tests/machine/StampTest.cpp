// The look-down, the print grid, one stamp over banknotes, gates and level-end
// gates, the banknote's value, looks, merges and print effect, and rows behind
// printing onto what the rows ahead printed.
#include <gtest/gtest.h>

#include <algorithm>

#include "MachineFixture.h"
#include "core/pool/PoolParticleObject.h"
#include "machine/ILevelEndLine.h"
#include "platform/render/WorldText.h"

using namespace machinetest;

namespace {

struct Snap {
  glm::vec3 In;
  float X;
  float Z;
};

std::ostream& operator<<(std::ostream& os, const Snap& s) { return os << "(" << s.In.x << ", " << s.In.z << ")"; }

}  // namespace

class SnapTest : public ::testing::TestWithParam<Snap> {};

TEST_P(SnapTest, SnapsTheMachineOntoThePrintGrid) {
  const glm::vec3 out = Machine::SnapToPrintGrid(GetParam().In);
  EXPECT_NEAR(out.x, GetParam().X, 1e-5f);
  EXPECT_NEAR(out.z, GetParam().Z, 1e-5f);
  EXPECT_EQ(out.y, GetParam().In.y);
}

INSTANTIATE_TEST_SUITE_P(Table, SnapTest,
                         ::testing::Values(Snap{{0.7f, 1.0f, 0.0f}, 1.15f, 0.0f},  // 0.7 / 0.575 -> 1, odd -> 2
                                           Snap{{-0.3f, 1.0f, 0.0f}, 0.0f, 0.0f},  // -1 is odd -> 0
                                           Snap{{-0.7f, 0.0f, 0.0f}, -1.15f, 0.0f},
                                           Snap{{4.6f, 0.0f, 0.0f}, 4.6f, 0.0f}, Snap{{0.0f, 0.0f, 10.2f}, 0.0f, 10.0f},
                                           Snap{{0.0f, 0.0f, 10.25f}, 0.0f, 10.5f},
                                           Snap{{0.0f, 0.0f, 10.8f}, 0.0f, 11.0f},
                                           // a little behind the origin: the nearest cell, not a whole unit back
                                           Snap{{0.0f, 0.0f, -0.2f}, 0.0f, 0.0f},
                                           Snap{{0.0f, 0.0f, -0.3f}, 0.0f, -0.5f},
                                           Snap{{0.0f, 0.0f, -0.8f}, 0.0f, -1.0f}));

TEST_F(MachineTest, AStampOnAnEmptyTrackPrintsOneBanknotePerSlotOnTheGrid) {
  Start();
  PlaceRunner(0.7f, 10.2f);
  Frame();
  M().StampMoney();
  // The machine snaps to x 1.15, z 10: the fixed pair prints at 1.15 -+ 0.575, rows 0.5 apart.
  const std::vector<MoneyObject*> notes = Banknotes();
  ASSERT_EQ(notes.size(), 4u);
  for (float x : {0.575f, 1.725f})
    for (float z : {10.0f, 9.5f}) {
      MoneyObject* m = BanknoteNear(x, z);
      ASSERT_NE(m, nullptr) << x << " " << z;
      EXPECT_EQ(m->Value, 1);
      EXPECT_NEAR(m->GetNode()->Position().y, MachineTemplates::SLOT_HEIGHT, 1e-4f);
      EXPECT_EQ(m->GetNode()->Parent(), nullptr);
    }
  EXPECT_EQ(engine::Haptics::Instance().Count(engine::HapticKind::LightImpact), 1u);
  Frame();
  EXPECT_EQ(notes[0]->ValueText->Text(), "$1");
}

TEST_F(MachineTest, TwoStampsOverOneBanknoteRaiseItInsteadOfPrintingAnother) {
  Start();
  SetPressCountLevel(3);
  PlaceRunner(0.0f, 10.0f);
  Frame();
  M().StampMoney();
  Frame();
  PlaceRunner(0.2f, 10.2f);  // still over the same cells
  Frame();
  M().StampMoney();
  EXPECT_EQ(Banknotes().size(), 4u);
  for (MoneyObject* m : Banknotes()) {
    EXPECT_EQ(m->Value, 6);
    EXPECT_EQ(m->GetOrder(), 1);  // 6 is tier 1
    EXPECT_TRUE(m->MoneyObjects[1]->ActiveSelf());
    EXPECT_FALSE(m->MoneyObjects[0]->ActiveSelf());
  }
}

TEST_F(MachineTest, TheRowsBehindPrintOntoTheBanknotesTheRowsAheadPrinted) {
  Start();
  Parts.Collector->GetNode()->SetActive(false);     // keep every banknote on the track
  for (int i = 0; i < 10; ++i) M().EvolveLength();  // 12 rows
  PlaceRunner(0.0f, 20.0f);
  Frame();
  M().StampMoney();
  Frame();
  PlaceRunner(0.0f, 24.0f);  // one stamp later at the default pace (4.05 units)
  Frame();
  M().StampMoney();
  // Cells 20 .. 14.5 and 24 .. 18.5: rows 9-12 came down on what rows 1-4 printed.
  EXPECT_EQ(Banknotes().size(), 40u);
  EXPECT_EQ(BanknoteSum(), 48);
  for (float z : {20.0f, 19.5f, 19.0f, 18.5f}) EXPECT_EQ(BanknoteNear(0.575f, z)->Value, 2) << z;
  EXPECT_EQ(BanknoteNear(0.575f, 18.0f)->Value, 1);
  EXPECT_EQ(BanknoteNear(-0.575f, 24.0f)->Value, 1);
}

// The runner's own rhythm: 4.5 units a second, a stamp every 0.9 s.
TEST_F(MachineTest, ALongerMachineMakesRicherBanknotesOnTheRun) {
  Start();
  Parts.Collector->GetNode()->SetActive(false);  // keep every banknote on the track
  auto run = [this](int rows) {
    M().ResetWidth();
    M().RemoveLength(0);
    for (int i = 0; i < rows; ++i) M().EvolveLength();
    for (MoneyObject* m : Banknotes()) Pools->DeSpawnItem(m);
    float z = 5.0f;
    for (int stamp = 0; stamp < 8; ++stamp) {
      PlaceRunner(0.0f, z);
      Frame();
      M().StampMoney();
      for (int f = 0; f < 54; ++f) {  // 0.9 s
        z += 4.5f * FRAME;
        PlaceRunner(0.0f, z);
        Frame();
      }
    }
    int richest = 0;
    for (MoneyObject* m : Banknotes()) richest = std::max(richest, m->Value);
    return std::make_pair(static_cast<int>(Banknotes().size()), richest);
  };
  const auto [shortCount, shortRichest] = run(2);
  EXPECT_EQ(shortRichest, 1);
  EXPECT_EQ(shortCount, 8 * 4);
  const auto [longCount, longRichest] = run(12);
  EXPECT_GE(longRichest, 2);
  EXPECT_LT(longCount, 8 * 24);  // many stamps landed on banknotes already lying there
}

TEST_F(MachineTest, ASlotOverAGapPrintsNothingAndPaysNoGate) {
  Start();
  PlaceRunner(0.0f, 110.0f);  // the platform ends at 100
  engine::Node* gate = Scene.CreateNode("Gate");
  auto* door = gate->AddComponent<FakeGate>();
  AddBox("Area", LAYERS::GATE_COLLIDER, {0.0f, 0.05f, 110.0f}, {9.0f, 0.1f, 4.0f}, true, gate);
  Frame();
  SpawnParts* slot = M().SpawnParts[0];
  EXPECT_FALSE(slot->CanPress());
  EXPECT_EQ(slot->InteractedGate, door);  // seen, but not paid
  M().StampMoney();
  EXPECT_TRUE(Banknotes().empty());
  EXPECT_EQ(door->Updates, 0);
}

TEST_F(MachineTest, EverySlotPaysALockedGateButAnUnlockedOneGainsOnePerStamp) {
  Start();
  SetPressCountLevel(2);
  PlaceRunner(0.0f, 30.1f);  // row 1 over stripe 2, row 2 over stripe 3
  // Two gates side by side, each with its payment area under one side's slots.
  auto makeGate = [this](const char* name, float x) {
    engine::Node* gate = Scene.CreateNode(name);
    auto* door = gate->AddComponent<FakeGate>();
    AddBox("Area", LAYERS::GATE_COLLIDER, {x, 0.05f, 30.0f}, {1.0f, 0.1f, 4.0f}, true, gate);
    for (int k = 0; k < 4; ++k) {
      engine::Node* line = AddBox("Line", LAYERS::GATE_LINE, {x, 0.1f, 31.25f - 0.5f * static_cast<float>(k)},
                                  {1.0f, 0.05f, 0.5f}, true, gate);
      line->AddComponent<FakeLine>()->Order = k;
    }
    return door;
  };
  FakeGate* left = makeGate("Left", -0.575f);
  FakeGate* right = makeGate("Right", 0.575f);
  Frame();

  M().StampMoney();  // both locked: each of the two slots over a gate pays 2
  EXPECT_EQ(left->Paid, 4);
  EXPECT_EQ(right->Paid, 4);
  EXPECT_EQ(left->Punches, (std::vector<int>{2, 3}));  // rows 1 and 2 stand on stripes 2 and 3
  EXPECT_EQ(Banknotes().size(), 4u);                   // and the stamp prints as well

  left->CanInteract = right->CanInteract = true;
  M().StampMoney();  // both unlocked: the first slot's gate alone gains 1
  EXPECT_EQ(left->Paid, 5);
  EXPECT_EQ(right->Paid, 4);
  EXPECT_EQ(left->Updates, 3);

  right->Type = GateType::Range;  // a range gate is paid by every slot even when unlocked
  M().StampMoney();
  EXPECT_EQ(left->Paid, 6);
  EXPECT_EQ(right->Paid, 8);
}

TEST_F(MachineTest, LevelEndGatesArePaidOnlyOnTheLevelEndWithAStripeUnderTheSlot) {
  Start();
  SetPressCountLevel(4);
  PlaceRunner(0.0f, 40.0f);
  engine::Node* node = Scene.CreateNode("LevelEndGate");
  auto* gate = node->AddComponent<FakeLevelEndGate>();
  AddBox("Area", LAYERS::LEVEL_END_GATE_COLLIDER, {-0.575f, 0.05f, 40.0f}, {1.0f, 0.1f, 0.4f}, true, node);
  engine::Node* line = AddBox("Line", LAYERS::GATE_LINE, {-0.575f, 0.1f, 40.0f}, {1.0f, 0.05f, 0.4f}, true, node);
  line->AddComponent<FakeLine>()->Order = 7;
  AddBox("AreaOnly", LAYERS::LEVEL_END_GATE_COLLIDER, {0.575f, 0.05f, 40.0f}, {1.0f, 0.1f, 0.4f}, true, node);
  Frame();
  M().StampMoney();
  EXPECT_EQ(gate->Health, 0);  // not on the level end yet
  Runner->LevelEnd = true;
  M().StampMoney();
  EXPECT_EQ(gate->Health, -4);  // one slot: the other found the area without a stripe
  EXPECT_EQ(gate->Punches, (std::vector<int>{7}));
}

TEST_F(MachineTest, OnlyTheBandAcrossTheTrackIsPrintedWiderOnTheLevelEnd) {
  Start();
  AddBox("Wide", LAYERS::PLATFORM, {0.0f, -0.25f, 210.0f}, {30.0f, 0.5f, 20.0f}, false);
  M().EvolveWidth(12);  // rows 1 and 2 full: slots out to -+4.025
  PlaceRunner(4.6f, 210.0f);
  Frame();
  M().StampMoney();
  float widest = 0.0f;
  for (MoneyObject* m : Banknotes()) widest = std::max(widest, m->GetNode()->Position().x);
  EXPECT_NEAR(widest, 4.025f, 1e-3f);  // 4.6 + 0.575 and beyond lie off the band
  EXPECT_EQ(Banknotes().size(), 2u * 4u);

  for (MoneyObject* m : Banknotes()) Pools->DeSpawnItem(m);
  Runner->LevelEnd = true;
  M().StampMoney();
  widest = 0.0f;
  for (MoneyObject* m : Banknotes()) widest = std::max(widest, m->GetNode()->Position().x);
  EXPECT_NEAR(widest, 6.325f, 1e-3f);
  EXPECT_EQ(Banknotes().size(), 2u * 6u);
}

TEST_F(MachineTest, AMinusThreeFloorBanknoteStampedByThreeBecomesOne) {
  Start();
  SetPressCountLevel(3);
  PlaceRunner(0.0f, 50.0f);
  auto* floorNote = Pools->SpawnItem<MoneyObject>(ObjectTypes::Money, {-0.575f, 0.02f, 50.0f});
  floorNote->Increase(-3, true);
  EXPECT_EQ(floorNote->GetOrder(), MoneyObject::RED_TIER);
  EXPECT_TRUE(floorNote->MoneyObjects[MoneyObject::RED_TIER]->ActiveSelf());
  EXPECT_EQ(floorNote->GetPrintEffect(), nullptr);  // a floor's banknote is laid quietly
  Frame();
  EXPECT_EQ(floorNote->ValueText->Text(), "$-3");
  EXPECT_EQ(floorNote->ValueText->Color, M().MoneyObjectColors[7]);
  M().StampMoney();
  EXPECT_EQ(floorNote->Value, 1);
  EXPECT_EQ(floorNote->GetOrder(), 0);
  EXPECT_FALSE(floorNote->MoneyObjects[MoneyObject::RED_TIER]->ActiveSelf());
  EXPECT_NE(floorNote->GetPrintEffect(), nullptr);
}

TEST_F(MachineTest, AStampedGreyBanknoteLosesItsGreyLook) {
  Start();
  SetPressCountLevel(2);
  PlaceRunner(0.0f, 50.0f);
  auto* note = Pools->SpawnItem<MoneyObject>(ObjectTypes::Money, {0.575f, 0.02f, 50.0f});
  note->Increase(5, true);
  note->SetGray();
  EXPECT_TRUE(note->IsGray);
  EXPECT_TRUE(note->GrayMeshObject->ActiveSelf());
  for (engine::Node* look : note->MoneyObjects) EXPECT_FALSE(look->ActiveSelf());
  Frame();
  M().StampMoney();
  EXPECT_FALSE(note->IsGray);
  EXPECT_EQ(note->Value, 7);
  EXPECT_FALSE(note->GrayMeshObject->ActiveSelf());
  EXPECT_TRUE(note->MoneyObjects[1]->ActiveSelf());
}

TEST_F(MachineTest, TouchingBanknotesMergeIntoTheLargerOne) {
  Start();
  auto* big = Pools->SpawnItem<MoneyObject>(ObjectTypes::Money, {2.0f, 0.02f, 60.0f});
  big->Increase(5, true);
  auto* small = Pools->SpawnItem<MoneyObject>(ObjectTypes::Money, {2.0f, 0.02f, 60.2f});
  small->Increase(3, true);
  // Edge to edge on the grid they stay apart.
  auto* neighbour = Pools->SpawnItem<MoneyObject>(ObjectTypes::Money, {2.0f + 1.15f, 0.02f, 60.0f});
  neighbour->Increase(9, true);
  Frame();
  EXPECT_EQ(big->Value, 8);
  EXPECT_FALSE(small->IsActive);
  EXPECT_EQ(neighbour->Value, 9);
  EXPECT_NE(big->GetPrintEffect(), nullptr);  // a merge shows the print effect

  // Equal values: one keeps the sum. A collected banknote takes part in no merge.
  auto* a = Pools->SpawnItem<MoneyObject>(ObjectTypes::Money, {-2.0f, 0.02f, 60.0f});
  a->Increase(4, true);
  auto* b = Pools->SpawnItem<MoneyObject>(ObjectTypes::Money, {-2.0f, 0.02f, 60.1f});
  b->Increase(4, true);
  auto* c = Pools->SpawnItem<MoneyObject>(ObjectTypes::Money, {-2.0f, 0.02f, 59.9f});
  c->Increase(50, true);
  c->Collected = true;
  Frame();
  EXPECT_NE(a->IsActive, b->IsActive);
  EXPECT_EQ((a->IsActive ? a : b)->Value, 8);
  EXPECT_EQ(c->Value, 50);
}

TEST_F(MachineTest, ABanknoteGivesItsPrintEffectBackWhenItGoesOrPrintsAgain) {
  Start();
  PlaceRunner(0.0f, 10.0f);
  Frame();
  M().StampMoney();
  EXPECT_EQ(OutOfPool<PoolParticleObject>(), 4);
  MoneyObject* note = Banknotes()[0];
  PoolParticleObject* first = note->GetPrintEffect();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetNode()->Parent(), note->GetNode());
  EXPECT_NEAR(first->GetNode()->Position().y, note->GetNode()->Position().y + MoneyObject::PRINT_EFFECT_HEIGHT, 1e-4f);
  Frame();
  M().StampMoney();  // a second print replaces the running effect
  EXPECT_EQ(OutOfPool<PoolParticleObject>(), 4);
  Pools->DeSpawnItem(note);  // the banknote leaves: its effect goes back too
  EXPECT_EQ(OutOfPool<PoolParticleObject>(), 3);
  EXPECT_EQ(note->GetPrintEffect(), nullptr);
  Run(0.5f);  // the others run out by themselves
  EXPECT_EQ(OutOfPool<PoolParticleObject>(), 0);
  EXPECT_EQ(Banknotes().size(), 3u);
}

TEST_F(MachineTest, ABanknoteComesBackFromThePoolClean) {
  Start();
  auto* note = Pools->SpawnItem<MoneyObject>(ObjectTypes::Money, {0.0f, 0.02f, 70.0f});
  note->Increase(12, false);
  note->Collected = true;
  note->GetNode()->SetLocalScale(1.2f);
  Pools->DeSpawnItem(note);
  EXPECT_EQ(note->Value, 0);
  EXPECT_EQ(note->GetNode()->LocalScale(), glm::vec3(1.0f));
  auto* again = Pools->SpawnItem<MoneyObject>(ObjectTypes::Money, {0.0f, 0.02f, 70.0f});
  ASSERT_EQ(again, note);
  EXPECT_FALSE(again->Collected);
  EXPECT_FALSE(again->IsGray);
  EXPECT_TRUE(again->Volume->Enabled());
  Frame();
  EXPECT_EQ(again->ValueText->Text(), "$0");
}

namespace {
// Stand-ins for a gate's stripe and for a level-end line on one node.
struct StripeStub : engine::Component, IGateLine {
  int Order = 0;
  int GetOrder() const override { return Order; }
};
struct EndLineStub : engine::Component, ILevelEndLine {};
}  // namespace

// The stamp's shared lookups answer what the plain walk up the parents answers:
// per node and per interface, for nodes met again, and past the room they keep.
TEST(LookDownLookupsTest, AnswerWhatTheWalkUpTheParentsAnswers) {
  engine::Scene scene;
  engine::Node* gate = scene.CreateNode("Gate");
  auto* stripe = gate->AddComponent<StripeStub>();
  engine::Node* area = scene.CreateNode("Area", gate);
  engine::Node* line = scene.CreateNode("Line");
  auto* endLine = line->AddComponent<EndLineStub>();
  std::vector<engine::Node*> others;
  for (int i = 0; i < 40; ++i) others.push_back(scene.CreateNode("Other", i % 2 ? gate : line));

  LookDownLookups lookups;
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_EQ(lookups.Find<IGateLine>(area), stripe);  // found on the parent
    EXPECT_EQ(lookups.Find<ILevelEndLine>(area), nullptr);  // same node, other interface
    EXPECT_EQ(lookups.Find<ILevelEndLine>(line), endLine);
    EXPECT_EQ(lookups.Find<IGateLine>(line), nullptr);
    for (std::size_t i = 0; i < others.size(); ++i) {
      EXPECT_EQ(lookups.Find<IGateLine>(others[i]), i % 2 ? stripe : nullptr) << i;
      EXPECT_EQ(lookups.Find<ILevelEndLine>(others[i]), i % 2 ? nullptr : endLine) << i;
    }
  }
  // A final class is matched by its exact type, as a cast would.
  engine::Node* note = scene.CreateNode("Note");
  engine::Node* child = scene.CreateNode("Volume", note);
  EXPECT_EQ(FindInParents<MoneyObject>(child), nullptr);
  auto* money = note->AddComponent<MoneyObject>();
  EXPECT_EQ(FindInParents<MoneyObject>(child), money);
}
