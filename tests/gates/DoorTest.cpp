// Gates: the price, paying and unlocking by stamps of the real machine, the
// value rising once unlocked, passing (the effect on the machine, the group
// greying out, a locked gate failing), the looks that tell these apart, and the
// double press moving the price.
#include <gtest/gtest.h>

#include "GateWorld.h"
#include "core/Constants.h"
#include "platform/ui/Image.h"
#include "runner/Player.h"

using namespace gatetest;

namespace {

constexpr float GATE_Z = 30.0f;
constexpr float OVER_AREA_Z = 27.1f;  // every slot of a short machine well inside a stripe

bool Near(const glm::vec4& a, const glm::vec4& b) { return glm::all(glm::lessThan(glm::abs(a - b), glm::vec4(1e-3f))); }

struct PriceCase {
  const char* Name;
  float Hardness;
  int LevelNumber;
  int LastPressCountPurchase;  // level number of the last press-count purchase
  bool Boost;
  const char* LevelMultipliers;  // null: the default list
  int Price;
};

class GatePriceTest : public GateWorld, public ::testing::WithParamInterface<PriceCase> {};

}  // namespace

// The starting machine here: MachineLengthLevel 1 (4 slots) at press-count level 3.
TEST_P(GatePriceTest, PriceFollowsHardnessMachineLevelAndBoost) {
  const PriceCase& c = GetParam();
  if (c.LevelMultipliers) engine::RemoteConfigStore::Instance().Set("GateBaseMultiplierListV24", c.LevelMultipliers);
  Door* door = AddGate(GateAt(GATE_Z, GateType::Rate, 1, c.Hardness));
  Levels->CurrentLevelNumber = c.LevelNumber;
  StartLevel(3, [&] {
    Data().PressCountIncLastPurchasedLevelNumber = c.LastPressCountPurchase;
    if (c.Boost) Ads->ActivateGateBaseBoost();
  });
  EXPECT_EQ(door->DefaultHealth, c.Price);
  EXPECT_EQ(door->Health, c.Price);
  EXPECT_EQ(door->CanInteract(), c.Price == 0);
  EXPECT_EQ(Text(door->HealthText), Door::HealthProgressText(0, c.Price));
}

INSTANTIATE_TEST_SUITE_P(Table, GatePriceTest,
                         ::testing::Values(PriceCase{"Plain", 2.5f, 1, 0, false, nullptr, 30},         // 2.5 x 12
                                           PriceCase{"GateBaseBoost", 2.5f, 1, 0, true, nullptr, 24},  // x 0.8
                                           PriceCase{"HardnessRule", 2.5f, 3, 1, false, nullptr,
                                                     32},  // 2.5 x 13 = 32.5 -> even
                                           PriceCase{"HardnessRuleNotYet", 2.5f, 2, 1, false, nullptr,
                                                     30},  // one level is not "more than 1"
                                           PriceCase{"HalfRoundsUpToEven", 0.625f, 1, 0, false, nullptr, 8},  // 7.5
                                           PriceCase{"LevelMultiplier", 2.5f, 2, 1, false, "1,2", 60},
                                           PriceCase{"PastTheListsEnd", 2.5f, 7, 6, false, "1,2", 60},
                                           PriceCase{"NegativeIsFree", -1.0f, 1, 0, false, nullptr, 0}),
                         [](const ::testing::TestParamInfo<PriceCase>& info) { return std::string(info.param.Name); });

TEST_F(GateWorld, AFreeGateIsUnlockedAtActivationWithEveryMoneyStackShown) {
  Door* door = AddGate(GateAt(GATE_Z, GateType::Width, 2, 0.0f));
  StartLevel(3);
  EXPECT_TRUE(door->CanInteract());
  EXPECT_EQ(Text(door->MultiplierText), "+2");
  EXPECT_EQ(ShownMoneyLines(*door), Door::MONEY_LINE_COUNT);
  EXPECT_EQ(door->GetLastActivatedLine(), Door::MONEY_LINE_COUNT);
  EXPECT_FLOAT_EQ(door->BarImage->FillAmount(), 1.0f);
  EXPECT_TRUE(Near(door->BarImage->Color, Door::UNLOCKED_GREEN));
  EXPECT_TRUE(Near(BaseColor(door->UnlockBG), Door::UNLOCKED_GREEN));
  EXPECT_TRUE(door->GreenObject->ActiveSelf());
  EXPECT_EQ(TheLevel->UnlockedGateCount, 1);
}

TEST_F(GateWorld, FourSlotsOfThreePayTwelveAStampAndUnlockTheGateDuringTheThird) {
  Door* door = AddGate(GateAt(GATE_Z, GateType::Rate, 1, 2.5f));
  StartLevel(3);
  ASSERT_EQ(door->DefaultHealth, 30);
  // Locked: the type's colour, the red price plate, the padlock.
  EXPECT_TRUE(Near(BaseColor(door->MeshRenderers[0]), door->Colors[static_cast<int>(GateType::Rate)]));
  EXPECT_TRUE(Near(BaseColor(door->LockBG), Door::LOCKED_RED));
  EXPECT_TRUE(door->SoftObjects[0]->ActiveSelf());

  StampAt(OVER_AREA_Z);
  EXPECT_EQ(Text(door->HealthText), "$12 / $30");
  EXPECT_FLOAT_EQ(door->BarImage->FillAmount(), 0.4f);
  EXPECT_EQ(ShownMoneyLines(*door), 4);
  EXPECT_FALSE(door->CanInteract());
  StampAt(OVER_AREA_Z);
  EXPECT_EQ(Text(door->HealthText), "$24 / $30");
  EXPECT_EQ(ShownMoneyLines(*door), 8);
  EXPECT_EQ(TheLevel->UnlockedGateCount, 0);

  StampAt(OVER_AREA_Z);  // 36 of 30: unlocks on the way, the rest is not owed
  EXPECT_TRUE(door->CanInteract());
  EXPECT_EQ(door->Health, 0);
  EXPECT_EQ(Text(door->HealthText), "$30 / $30");
  EXPECT_EQ(ShownMoneyLines(*door), Door::MONEY_LINE_COUNT);
  // Slot 3 paid the rest; slot 4 of the same stamp already stood over an open gate.
  EXPECT_EQ(Text(door->MultiplierText), "+2");
  EXPECT_EQ(TheLevel->UnlockedGateCount, 1);
  EXPECT_TRUE(Near(BaseColor(door->MeshRenderers[0]), Door::MESH_GREEN));
  EXPECT_TRUE(Near(BaseColor(door->LockBG), Door::NEUTRAL_GREY));
  EXPECT_TRUE(Near(BaseColor(door->UnlockBG), Door::UNLOCKED_GREEN));
  EXPECT_FALSE(door->SoftObjects[0]->ActiveSelf());
  EXPECT_TRUE(door->GreenObject->ActiveSelf());
  // The stamps printed money over the area as well.
  EXPECT_EQ(BanknoteSum(), 36);
}

TEST_F(GateWorld, TheRippleRunsFromTheStampedStripeToTheGate) {
  Door* door = AddGate(GateAt(GATE_Z, GateType::Length, 1, 10.0f));
  StartLevel(1);
  StampAt(OVER_AREA_Z);
  int deepest = -1;
  for (SpawnParts* slot : M().SpawnParts)
    if (slot->InteractedGateLine) deepest = std::max(deepest, slot->InteractedGateLine->GetOrder());
  ASSERT_GE(deepest, 3);
  auto swollen = [door](int order) {
    return door->GateLines[static_cast<std::size_t>(order)]->Mesh->LocalScale().z > 1.001f;
  };
  Frame();
  Frame();  // 0.033 s: the stripe in front of the slot has started, the one at the gate not yet
  EXPECT_TRUE(swollen(deepest - 1));
  EXPECT_FALSE(swollen(0));
  for (int order = deepest; order < Constants::DEFAULT_GATE_INTERACTION_SLOT; ++order)
    EXPECT_FALSE(swollen(order)) << order;
  Run(0.03f * static_cast<float>(deepest));
  EXPECT_TRUE(swollen(0));
  Run(0.5f);
  for (GateLine* line : door->GateLines) EXPECT_NEAR(line->Mesh->LocalScale().z, 1.0f, 1e-4f);
}

TEST_F(GateWorld, AnUnlockedGateUnderSixSlotsGainsOneAStampNotSix) {
  Door* door = AddGate(GateAt(GATE_Z, GateType::Rate, 2, 0.0f));
  StartLevel(3);
  M().EvolveLength();  // 3 rows, 6 slots
  StampAt(OVER_AREA_Z);
  EXPECT_EQ(door->Value, 3);
  EXPECT_EQ(Text(door->MultiplierText), "+3");
  StampAt(OVER_AREA_Z);
  EXPECT_EQ(door->Value, 4);
}

TEST_F(GateWorld, ANegativeGateClimbsFromMinusTwoPastZeroToPlusOneAndTurnsGreen) {
  Door* door = AddGate(GateAt(GATE_Z, GateType::Width, -2, 0.0f));
  StartLevel(1);
  ASSERT_TRUE(door->CanInteract());
  EXPECT_EQ(Text(door->MultiplierText), "-2");
  // Worth 0 or less: red whatever its state.
  EXPECT_TRUE(Near(BaseColor(door->MeshRenderers[0]), Door::MESH_RED));
  EXPECT_TRUE(door->RedObject->ActiveSelf());
  EXPECT_FALSE(door->GreenObject->ActiveSelf());

  StampAt(OVER_AREA_Z);
  EXPECT_EQ(Text(door->MultiplierText), "-1");
  EXPECT_TRUE(door->IsFromMinus());
  EXPECT_TRUE(door->RedObject->ActiveSelf());

  StampAt(OVER_AREA_Z);  // -1 + 1 would be 0, which counts as 1
  EXPECT_EQ(door->Value, 1);
  EXPECT_EQ(Text(door->MultiplierText), "+1");
  EXPECT_FALSE(door->IsFromMinus());
  EXPECT_TRUE(Near(BaseColor(door->MeshRenderers[0]), Door::MESH_GREEN));
  EXPECT_TRUE(door->GreenObject->ActiveSelf());
  EXPECT_FALSE(door->RedObject->ActiveSelf());
}

// --- passing ---

namespace {

struct PassCase {
  const char* Name;
  GateType Type;
  int Value;
  int ExtraRows;           // added to the 2 starting rows before the pass
  int RowsAfter;           // machine length after the pass
  int LastRowWidthBefore;  // columns are added until the last active row has this many; 0: none
  int LastRowWidthChange;
  float IntervalAfter;
};

class GatePassTest : public GateWorld, public ::testing::WithParamInterface<PassCase> {};

}  // namespace

TEST_P(GatePassTest, DrivingThroughAnUnlockedGateAppliesItsValue) {
  const PassCase& c = GetParam();
  Door* door = AddGate(GateAt(GATE_Z, c.Type, c.Value, 0.0f));
  StartLevel(1);
  for (int i = 0; i < c.ExtraRows; ++i) M().EvolveLength();
  for (int i = 0; i < 12 && c.LastRowWidthBefore > 0 && Widths().back() < c.LastRowWidthBefore; ++i) M().EvolveWidth(1);
  const std::vector<int> widthsBefore = Widths();
  if (c.LastRowWidthBefore > 0) {
    ASSERT_EQ(widthsBefore.back(), c.LastRowWidthBefore);
  }
  ASSERT_FLOAT_EQ(Runner->StampInterval, 0.9f);

  DriveThrough(GATE_Z - 3.0f, GATE_Z + 2.0f);
  EXPECT_TRUE(door->IsInteracted());
  EXPECT_EQ(M().Length, c.RowsAfter);
  if (c.RowsAfter == static_cast<int>(widthsBefore.size())) {
    EXPECT_EQ(Widths().back(), widthsBefore.back() + c.LastRowWidthChange);
  }
  EXPECT_NEAR(Runner->StampInterval, c.IntervalAfter, 1e-5f);
  EXPECT_FALSE(VolumeEnabled(*door));
  EXPECT_EQ(engine::Haptics::Instance().Count(engine::HapticKind::LightImpact), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GatePassTest,
    ::testing::Values(PassCase{"WidthMinusOne", GateType::Width, -1, 0, 2, 4, -1, 0.9f},  // rows of 4: column 4 goes
                      PassCase{"LengthMinusThreeKeepsTwoRows", GateType::Length, -3, 1, 2, 0, 0, 0.9f},
                      PassCase{"LengthPlusTwo", GateType::Length, 2, 0, 4, 0, 0, 0.9f},
                      PassCase{"RatePlusFive", GateType::Rate, 5, 0, 2, 0, 0, 0.8f},
                      PassCase{"RangeDoesNothing", GateType::Range, 3, 0, 2, 0, 0, 0.9f}),
    [](const ::testing::TestParamInfo<PassCase>& info) { return std::string(info.param.Name); });

TEST_F(GateWorld, AWidthGateAddsColumnsToTheMachine) {
  AddGate(GateAt(GATE_Z, GateType::Width, 2, 0.0f));
  StartLevel(1);
  int before = 0;
  for (int w : Widths()) before += w;
  DriveThrough(GATE_Z - 3.0f, GATE_Z + 2.0f);
  int after = 0;
  for (int w : Widths()) after += w;
  EXPECT_EQ(after, before + 2);
}

TEST_F(GateWorld, PassingAnUnlockedGateGreysOutTheRestOfItsGroup) {
  LevelFile::Gate left = GateAt(GATE_Z, GateType::Rate, 5, 0.0f);
  left.Position.x = -2.3f;
  left.Width = 2.3f;
  left.Group = "A";
  LevelFile::Gate right = left;
  right.Position.x = 2.3f;
  right.Type = GateType::Length;
  Door* a = AddGate(left);
  Door* b = AddGate(right);
  StartLevel(1);
  ASSERT_EQ(a->ParentGroup, b->ParentGroup);
  ASSERT_NE(a->ParentGroup, nullptr);
  EXPECT_EQ(a->ParentGroup->doors, (std::vector<Door*>{a, b}));

  for (float z = GATE_Z - 3.0f; z <= GATE_Z + 2.0f; z += 0.2f) {
    PlaceRunner(-2.875f, z);
    Frame();
  }
  EXPECT_TRUE(a->IsInteracted());
  EXPECT_TRUE(a->GreenObject->ActiveSelf());
  EXPECT_FALSE(a->GetActiveObject()->ActiveSelf());
  EXPECT_TRUE(b->IsInteracted());
  EXPECT_TRUE(b->GrayObject->ActiveSelf());
  EXPECT_FALSE(b->GetActiveObject()->ActiveSelf());
  EXPECT_TRUE(Near(BaseColor(b->MeshRenderers[0]), Door::MESH_GREY));
  EXPECT_FALSE(VolumeEnabled(*b));
  EXPECT_EQ(M().Length, 2);  // only the rate gate applied
  EXPECT_NEAR(Runner->StampInterval, 0.8f, 1e-5f);

  // A passed or greyed-out gate takes no more stamps until the next reset.
  b->UpdateValue(1, 1);
  EXPECT_EQ(b->Value, 5);
}

// A gate worth 0 or less looks red; greyed out by its group, the grey look
// replaces the red one, as the green one does when a gate is passed.
class GreyOutTest : public GateWorld, public ::testing::WithParamInterface<int> {};

TEST_P(GreyOutTest, AGreyedOutGateOfNoValueShowsOnlyItsGreyLook) {
  const int value = GetParam();
  Door* door = AddGate(GateAt(GATE_Z, GateType::Length, value, 1.0f));
  StartLevel(1);
  ASSERT_TRUE(door->RedObject->ActiveSelf());
  door->DeactivateGate(false);
  EXPECT_TRUE(door->GrayObject->ActiveSelf());
  EXPECT_FALSE(door->RedObject->ActiveSelf());
  EXPECT_FALSE(door->GreenObject->ActiveSelf());
  EXPECT_FALSE(door->GetActiveObject()->ActiveSelf());
  EXPECT_TRUE(Near(BaseColor(door->MeshRenderers[0]), Door::MESH_GREY));
}

INSTANTIATE_TEST_SUITE_P(ValueZeroOrLess, GreyOutTest, ::testing::Values(0, -2),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return info.param == 0 ? std::string("Zero") : std::string("MinusTwo");
                         });

TEST_F(GateWorld, ALockedGatePassedTurnsRedAppliesNothingAndSparesItsGroup) {
  LevelFile::Gate left = GateAt(GATE_Z, GateType::Length, 2, 5.0f);
  left.Position.x = -2.3f;
  left.Width = 2.3f;
  left.Group = "A";
  LevelFile::Gate right = left;
  right.Position.x = 2.3f;
  Door* a = AddGate(left);
  Door* b = AddGate(right);
  StartLevel(1);
  for (float z = GATE_Z - 3.0f; z <= GATE_Z + 2.0f; z += 0.2f) {
    PlaceRunner(-2.875f, z);
    Frame();
  }
  EXPECT_TRUE(a->IsInteracted());
  EXPECT_FALSE(a->CanInteract());
  EXPECT_TRUE(a->RedObject->ActiveSelf());
  EXPECT_FALSE(a->GetActiveObject()->ActiveSelf());
  EXPECT_TRUE(Near(BaseColor(a->MeshRenderers[0]), Door::MESH_RED));
  EXPECT_EQ(M().Length, 2);
  EXPECT_FALSE(b->IsInteracted());
  EXPECT_FALSE(b->GrayObject->ActiveSelf());
  EXPECT_TRUE(VolumeEnabled(*b));
  EXPECT_EQ(engine::Haptics::Instance().Count(engine::HapticKind::LightImpact), 0u);
}

TEST_F(GateWorld, AResetBringsAPassedGateBackLockedAtAFreshPrice) {
  Door* door = AddGate(GateAt(GATE_Z, GateType::Rate, 1, 2.5f));
  StartLevel(1);  // 2.5 x 4 = 10
  ASSERT_EQ(door->DefaultHealth, 10);
  for (int i = 0; i < 3; ++i) StampAt(OVER_AREA_Z);
  ASSERT_TRUE(door->CanInteract());
  DriveThrough(GATE_Z - 3.0f, GATE_Z + 2.0f);
  ASSERT_TRUE(door->IsInteracted());

  SetPressCountLevel(2);
  TheLevel->Reset();  // what the level does after a bought press-count upgrade
  EXPECT_EQ(door->DefaultHealth, 20);
  EXPECT_EQ(door->Health, 20);
  EXPECT_FALSE(door->CanInteract());
  EXPECT_FALSE(door->IsInteracted());
  EXPECT_EQ(door->GetHealthChange(), 0);
  EXPECT_EQ(ShownMoneyLines(*door), 0);
  EXPECT_EQ(Text(door->HealthText), "$0 / $20");
  EXPECT_EQ(Text(door->MultiplierText), "+1");
  EXPECT_FLOAT_EQ(door->BarImage->FillAmount(), 0.0f);
  EXPECT_TRUE(door->GetActiveObject()->ActiveSelf());
  EXPECT_FALSE(door->GreenObject->ActiveSelf());
}

// --- double press ---

TEST_F(GateWorld, TheDoublePressRaisesThePriceBeforeTheRunAndRestoresItAfter) {
  Door* door = AddGate(GateAt(GATE_Z, GateType::Rate, 1, 2.5f));
  StartLevel(3);
  door->ActivateDoublePress();
  EXPECT_EQ(door->DefaultHealth, 84);  // whole part of 2.8 x 30
  EXPECT_EQ(door->Health, 84);
  EXPECT_EQ(Text(door->HealthText), "$0 / $84");
  door->DeactivateDoublePress();
  EXPECT_EQ(door->DefaultHealth, 30);
  EXPECT_EQ(door->Health, 30);
  EXPECT_EQ(Text(door->HealthText), "$0 / $30");
  EXPECT_FALSE(door->CanInteract());
}

namespace {

struct OverpayCase {
  const char* Name;
  float Hardness;  // 2.5: 30, raised to 84; 2: 24, raised to 67
  int Stamps;      // of 12 each, under the raised price
  bool Unlocked;
  int Health;
  const char* Progress;
};

class GateDoublePressEndTest : public GateWorld, public ::testing::WithParamInterface<OverpayCase> {};

}  // namespace

// Paid the restored price or more while the raised one was still owed: the
// gate opens when the double press ends rather than staying locked for good.
TEST_P(GateDoublePressEndTest, ThePaidAmountCountsAgainstTheRestoredPrice) {
  const OverpayCase& c = GetParam();
  Door* door = AddGate(GateAt(GATE_Z, GateType::Rate, 1, c.Hardness));
  StartLevel(3);
  const int price = door->DefaultHealth;
  door->ActivateDoublePress();
  for (int i = 0; i < c.Stamps; ++i) StampAt(OVER_AREA_Z);
  ASSERT_FALSE(door->CanInteract());
  door->DeactivateDoublePress();
  EXPECT_EQ(door->DefaultHealth, price);
  EXPECT_EQ(door->CanInteract(), c.Unlocked);
  EXPECT_EQ(door->Health, c.Health);
  EXPECT_EQ(Text(door->HealthText), c.Progress);
  EXPECT_EQ(TheLevel->UnlockedGateCount, c.Unlocked ? 1 : 0);
  // The next stamp pays what is left (two slots of 3) or raises the open gate's value.
  StampAt(OVER_AREA_Z);
  EXPECT_TRUE(door->CanInteract());
  EXPECT_EQ(door->Value, 2);
}

INSTANTIATE_TEST_SUITE_P(Table, GateDoublePressEndTest,
                         ::testing::Values(OverpayCase{"UnderPaid", 2.5f, 2, false, 6, "$24 / $30"},
                                           OverpayCase{"PaidExactly", 2.0f, 2, true, 0, "$24 / $24"},
                                           OverpayCase{"OverPaid", 2.5f, 3, true, 0, "$30 / $30"},
                                           OverpayCase{"FarOverPaid", 2.5f, 6, true, 0, "$30 / $30"}),
                         [](const ::testing::TestParamInfo<OverpayCase>& info) {
                           return std::string(info.param.Name);
                         });
