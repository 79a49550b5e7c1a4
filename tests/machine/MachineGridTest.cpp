// Rows, columns, the stamp value and its look, the display, the machine looks
// and the new-machine offer, double press, and parts breaking on obstacles.
#include <gtest/gtest.h>

#include <set>

#include "MachineFixture.h"
#include "core/pool/BreakParticle.h"
#include "machine/MachineMeshHolder.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/WorldText.h"

using namespace machinetest;

namespace {

void AllLabels(LengthPart* row, std::vector<engine::WorldText*>& out) {
  out.insert(out.end(), row->MoneyTexts.begin(), row->MoneyTexts.end());
  for (WidthPart* c : row->WidthParts) out.insert(out.end(), c->MoneyTexts.begin(), c->MoneyTexts.end());
}

}  // namespace

TEST_F(MachineTest, ANewRecordStartsWithTwoRowsFourSlotsAndOneDollarInTierZero) {
  Start();
  EXPECT_EQ(M().Length, 2);
  EXPECT_EQ(Widths(), (std::vector<int>{0, 0}));
  EXPECT_EQ(M().SpawnParts.size(), 4u);
  EXPECT_EQ(M().StartValue, 1);
  EXPECT_TRUE(Row(1)->IsActive());
  EXPECT_TRUE(Row(2)->IsActive());
  EXPECT_FALSE(Row(3)->IsActive());
  // Every label of every row, active or not, shows the stamp value in the tier-0 look.
  for (int r = 1; r <= 12; ++r) {
    std::vector<engine::WorldText*> labels;
    AllLabels(Row(r), labels);
    ASSERT_EQ(labels.size(), 8u);
    for (engine::WorldText* label : labels) {
      EXPECT_EQ(label->Text(), "$1");
      EXPECT_EQ(label->Color, Row(r)->MoneyTextColors[0]);
    }
    for (engine::MeshRenderer* plate : Row(r)->MeshRenderers) EXPECT_EQ(plate->SharedMaterial, M().ColorMaterials[0]);
  }
}

TEST_F(MachineTest, TheSavedLengthLevelAndPressCountShapeTheMachineAtStartUp) {
  Start();
  Data().MachineLengthLevel = 4;
  Data().IncrementalData[static_cast<std::size_t>(IncrementalTypes::PressCount)].Level = 7;
  M().Initialize(Gm);
  EXPECT_EQ(M().Length, 5);
  EXPECT_EQ(M().SpawnParts.size(), 10u);
  EXPECT_EQ(M().StartValue, 7);
  EXPECT_EQ(Row(5)->MoneyTexts[0]->Text(), "$7");
  // 7 is tier 1: materials, label colours and the glow follow it.
  EXPECT_EQ(Row(12)->MeshRenderers[0]->SharedMaterial, M().ColorMaterials[1]);
  EXPECT_EQ(Row(3)->WidthParts[5]->MoneyTexts[0]->Color, Row(3)->WidthParts[5]->MoneyTextColors[1]);
  EXPECT_EQ(M().EvolveParticles[1]->StartColor, M().ParticleColors[1]);
}

TEST_F(MachineTest, ThirteenEvolvesLeaveTwelveRows) {
  Start();
  M().RemoveLength(0);
  for (int i = 0; i < 13; ++i) M().EvolveLength();
  EXPECT_EQ(M().Length, 12);
  EXPECT_EQ(M().SpawnParts.size(), 24u);
  for (int r = 1; r <= 12; ++r) EXPECT_TRUE(Row(r)->IsActive()) << r;
}

TEST_F(MachineTest, RemoveLengthKeepsTheFirstRowsAndNeverGrowsTheMachine) {
  Start();
  for (int i = 0; i < 3; ++i) M().EvolveLength();  // 5 rows
  M().EvolveWidth(4);
  M().RemoveLength(3);
  EXPECT_EQ(M().Length, 3);
  EXPECT_FALSE(Row(4)->IsActive());
  // Only the slots of the rows and columns that are left still print.
  int expected = 6;
  for (int r = 1; r <= 3; ++r) expected += Row(r)->Width;
  EXPECT_EQ(static_cast<int>(M().SpawnParts.size()), expected);
  M().RemoveLength(7);
  EXPECT_EQ(M().Length, 3);
}

TEST_F(MachineTest, TheRebuildOfARestartLeavesTheSavedLengthWithoutColumns) {
  Start();
  for (int i = 0; i < 4; ++i) M().EvolveLength();
  M().EvolveWidth(9);
  M().ResetWidth();
  M().RemoveLength(0);
  for (int i = 0; i < Data().MachineLengthLevel + 1; ++i) M().EvolveLength();
  EXPECT_EQ(M().Length, 2);
  EXPECT_EQ(Widths(), (std::vector<int>{0, 0}));
  EXPECT_EQ(M().SpawnParts.size(), 4u);
  for (WidthPart* c : Row(1)->WidthParts) EXPECT_FALSE(c->IsActive());
}

struct WidthWalk {
  std::vector<int> Start;  // widths of the active rows
  std::vector<int> Changes;
  std::vector<int> Expected;
};

std::ostream& operator<<(std::ostream& os, const WidthWalk& w) {
  for (int width : w.Start) os << width << " ";
  os << "with";
  for (int change : w.Changes) os << " " << change;
  return os;
}

class WidthWalkTest : public MachineTest, public ::testing::WithParamInterface<WidthWalk> {};

TEST_P(WidthWalkTest, FillsOneRowsPairBeforeTheNext) {
  const WidthWalk& w = GetParam();
  Start();
  M().RemoveLength(0);
  for (std::size_t r = 0; r < w.Start.size(); ++r) {
    M().EvolveLength();
    for (int k = 0; k < w.Start[r]; ++k) Row(static_cast<int>(r) + 1)->WidthChange();
  }
  for (int change : w.Changes) M().EvolveWidth(change);
  EXPECT_EQ(Widths(), w.Expected);
  // Every active column's slot prints, and nothing else.
  int slots = 0;
  for (int r = 1; r <= M().Length; ++r) slots += 2 + Row(r)->Width;
  EXPECT_EQ(static_cast<int>(M().SpawnParts.size()), slots);
}

INSTANTIATE_TEST_SUITE_P(Table, WidthWalkTest,
                         ::testing::Values(WidthWalk{{0, 0}, {3}, {2, 1}},        // +3 on 0, 0
                                           WidthWalk{{0, 0}, {3, 1}, {2, 2}},     // the odd row is completed first
                                           WidthWalk{{2, 6, 6}, {4}, {4, 6, 6}},  // runs past the full rows and stops
                                           WidthWalk{{6, 6}, {2}, {6, 6}},        // nothing left to add
                                           WidthWalk{{2, 0, 2}, {2}, {2, 2, 2}},  // the narrowest row first
                                           WidthWalk{{0, 0}, {0, -2}, {0, 0}},    // no change
                                           WidthWalk{{0, 0, 0}, {20}, {6, 6, 6}}));  // fills every row and stops

TEST_F(MachineTest, EvolveWidthWithoutRowsDoesNothing) {
  Start();
  M().RemoveLength(0);
  M().EvolveWidth(4);
  for (int r = 1; r <= 12; ++r) EXPECT_EQ(Row(r)->Width, 0);
  EXPECT_TRUE(M().SpawnParts.empty());
}

TEST_F(MachineTest, RemoveWidthSweepsFromTheLastRowsOutermostColumn) {
  Start();
  // Three rows shaped by hand: row 1 full, row 2 empty, row 3 with columns 1..4.
  M().EvolveLength();
  for (int k = 0; k < 6; ++k) Row(1)->WidthChange();
  for (int k = 0; k < 4; ++k) Row(3)->WidthChange();

  M().RemoveWidth(1);  // column 6 of row 3 is already off: only column 4 goes
  std::vector<bool> on;
  for (WidthPart* c : Row(3)->WidthParts) on.push_back(c->IsActive());
  EXPECT_EQ(on, (std::vector<bool>{true, true, true, false, false, false}));
  M().RemoveWidth(2);  // then columns 3 and 2, leaving column 1
  on.clear();
  for (WidthPart* c : Row(3)->WidthParts) on.push_back(c->IsActive());
  EXPECT_EQ(on, (std::vector<bool>{true, false, false, false, false, false}));
  EXPECT_EQ(Widths(), (std::vector<int>{6, 0, 1}));
  EXPECT_EQ(M().SpawnParts.size(), 6u + 6u + 1u);
  // A removal that is larger than what is left empties every row and stops.
  M().RemoveWidth(20);
  EXPECT_EQ(Widths(), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(M().SpawnParts.size(), 6u);
}

TEST_F(MachineTest, ARowsColumnTakesTheColumnsFurtherOutOnItsSideWithIt) {
  Start();
  for (int k = 0; k < 6; ++k) Row(1)->WidthChange();
  Row(1)->RemoveWidth(1);  // left side: 1, 3 and 5
  std::vector<bool> on;
  for (WidthPart* c : Row(1)->WidthParts) on.push_back(c->IsActive());
  EXPECT_EQ(on, (std::vector<bool>{false, true, false, true, false, true}));
  EXPECT_EQ(Row(1)->Width, 3);
  // The left columns sit left of the fixed pair, the right ones right of it, inner pair first.
  EXPECT_LT(Row(1)->WidthParts[0]->GetNode()->LocalPosition().x, 0.0f);
  EXPECT_GT(Row(1)->WidthParts[1]->GetNode()->LocalPosition().x, 0.0f);
  EXPECT_NEAR(Row(1)->WidthParts[5]->GetNode()->LocalPosition().x, 4.025f, 1e-4f);
}

TEST_F(MachineTest, ObstaclesBreakRowsFromTheThirdOnAndTakeColumnsOff) {
  Start();
  for (int i = 0; i < 3; ++i) M().EvolveLength();  // 5 rows
  for (int k = 0; k < 4; ++k) Row(4)->WidthChange();
  PlaceRunner(0.0f, 20.0f);
  Frame();
  const glm::vec3 machine = M().GetNode()->Position();

  // A thin obstacle across the fixed pair of row 2: nothing breaks, but the main part shakes.
  AddBox("Knife", LAYERS::OBSTACLE, machine + glm::vec3(0.0f, 0.5f, -0.5f), {0.4f, 0.6f, 0.1f}, false);
  Frame();
  EXPECT_EQ(M().Length, 5);
  EXPECT_EQ(engine::Haptics::Instance().Count(engine::HapticKind::MediumImpact), 0u);

  // Row 4: it and every row behind it break off, with two break effects each.
  AddBox("Saw", LAYERS::OBSTACLE, machine + glm::vec3(0.0f, 0.5f, -1.5f), {0.4f, 0.6f, 0.1f}, false);
  Frame();
  EXPECT_EQ(M().Length, 3);
  EXPECT_EQ(M().SpawnParts.size(), 6u);
  EXPECT_EQ(OutOfPool<BreakParticle>(), 2 * 2);  // rows 4 and 5; the columns go quietly with their row
  EXPECT_EQ(engine::Haptics::Instance().Count(engine::HapticKind::MediumImpact), 1u);
}

TEST_F(MachineTest, AnObstacleOnAColumnRemovesItAndTheColumnsBeyondIt) {
  Start();
  for (int k = 0; k < 6; ++k) Row(2)->WidthChange();
  PlaceRunner(0.0f, 20.0f);
  Frame();
  const glm::vec3 column3 = Row(2)->WidthParts[2]->GetNode()->Position();  // x = -2.875
  AddBox("Knife", LAYERS::LEVEL_END_OBSTACLE, column3 + glm::vec3(0.0f, 0.5f, 0.0f), {0.3f, 0.4f, 0.1f}, false);
  Frame();
  std::vector<bool> on;
  for (WidthPart* c : Row(2)->WidthParts) on.push_back(c->IsActive());
  EXPECT_EQ(on, (std::vector<bool>{true, true, false, true, false, true}));
  EXPECT_EQ(Row(2)->Width, 4);
  EXPECT_EQ(M().SpawnParts.size(), 8u);
  EXPECT_EQ(engine::Haptics::Instance().Count(engine::HapticKind::MediumImpact), 1u);
}

TEST_F(MachineTest, DoublePressOnAndOffRestoresValueLabelsAndHeight) {
  Start();
  SetPressCountLevel(3);
  const float height = M().GetNode()->LocalPosition().y;
  M().ActivateDoublePress();
  EXPECT_EQ(M().StartValue, 6);
  EXPECT_EQ(Row(1)->MoneyTexts[0]->Text(), "$6");
  EXPECT_EQ(Row(9)->MeshRenderers[1]->SharedMaterial, M().ColorMaterials[1]);
  EXPECT_TRUE(Row(1)->DoublePressObject->ActiveSelf());
  EXPECT_TRUE(Row(12)->WidthParts[3]->DoublePressObject->ActiveSelf());
  EXPECT_NEAR(M().GetNode()->LocalPosition().y, height + Machine::DOUBLE_PRESS_LIFT, 1e-5f);
  M().ActivateDoublePress();  // already on: nothing more
  EXPECT_EQ(M().StartValue, 6);
  EXPECT_NEAR(M().GetNode()->LocalPosition().y, height + Machine::DOUBLE_PRESS_LIFT, 1e-5f);

  M().DeactivateDoublePress();
  M().DeactivateDoublePress();  // already off
  EXPECT_EQ(M().StartValue, 3);
  EXPECT_EQ(Row(1)->MoneyTexts[0]->Text(), "$3");
  EXPECT_EQ(Row(9)->MeshRenderers[1]->SharedMaterial, M().ColorMaterials[0]);
  EXPECT_FALSE(Row(1)->DoublePressObject->ActiveSelf());
  EXPECT_NEAR(M().GetNode()->LocalPosition().y, height, 1e-5f);
}

TEST_F(MachineTest, TheDisplayShowsTheShortFormOfTheWholeAmountAndPopsOnceAtATime) {
  Start();
  M().TotalMoney = 1000.0f;
  M().UpdateTotalMoney(249.9f);
  EXPECT_EQ(M().DisplayText->Text(), "$1.2K");
  EXPECT_FLOAT_EQ(M().TotalMoney, 1249.9f);
  engine::Node* display = M().DisplayText->GetNode();
  Run(0.25f);
  EXPECT_NEAR(display->LocalScale().x, Machine::DISPLAY_POP_SCALE, 0.02f);
  M().UpdateTotalMoney(1.0f);  // no second pop while one runs
  Run(0.2f);
  EXPECT_NEAR(display->LocalScale().x, 1.0f, 1e-4f);
  EXPECT_FALSE(M().IsDisplayPopping());
  M().UpdateDisplay(7.99f);
  EXPECT_EQ(M().DisplayText->Text(), "$7");
  EXPECT_TRUE(M().IsDisplayPopping());
}

TEST_F(MachineTest, TheSceneOffersEighteenDistinctMachineLooks) {
  Start();
  const std::vector<MachineMesh> looks = MachineTemplates::MachineLooks();
  ASSERT_EQ(looks.size(), 18u);
  EXPECT_EQ(M().MachineMeshes.size(), 18u);
  std::set<std::string> names;
  std::set<std::tuple<int, int, float, float, float>> shapes;
  for (const MachineMesh& l : looks) {
    names.insert(l.Name);
    shapes.insert(
        {static_cast<int>(l.BodyMesh), static_cast<int>(l.HeadMesh), l.BodyColor.r, l.BodyColor.g, l.BodyColor.b});
  }
  EXPECT_EQ(names.size(), 18u);
  EXPECT_EQ(shapes.size(), 18u);
  // With the default offer order, the offer slots hold catalogue looks 1..17.
  for (std::size_t i = 1; i < 18; ++i) EXPECT_STREQ(M().MachineMeshes[i].Name, looks[i].Name);
}

TEST_F(MachineTest, SetMeshObjectsShowsTheLookOnEveryRowAndColumnAndSavesIt) {
  Start();
  M().SetMeshObjects(5);
  EXPECT_EQ(Data().ActiveMachineOrder, 5);
  const MachineMesh& look = M().MachineMeshes[5];
  for (int r = 1; r <= 12; ++r) {
    EXPECT_STREQ(Row(r)->MeshFilters[0]->Shown().Name, look.Name);
    EXPECT_EQ(Row(r)->MeshFilters[0]->Body->Mesh, look.BodyMesh);
    EXPECT_EQ(Row(r)->MeshFilters[0]->Body->GetColor(), look.BodyColor);
    EXPECT_STREQ(Row(r)->WidthParts[4]->MeshFilters[0]->Shown().Name, look.Name);
  }
  M().SetMeshObjects(18);  // beyond the looks: nothing changes
  EXPECT_EQ(Data().ActiveMachineOrder, 5);
  // The choice is in the saved record.
  Json->Initialize(Gm);
  EXPECT_EQ(Data().ActiveMachineOrder, 5);
}

TEST_F(MachineTest, ARemoteOfferOrderReordersTheLooksAndABrokenOneFallsBack) {
  engine::RemoteConfigStore::Instance().Set("NewMachineOfferOrderV23", "17,16,15,14,13,12,11,10,9,8,7,6,5,4,3,2,1");
  Start();
  const std::vector<MachineMesh> looks = MachineTemplates::MachineLooks();
  EXPECT_STREQ(M().MachineMeshes[0].Name, looks[0].Name);
  EXPECT_STREQ(M().MachineMeshes[1].Name, looks[17].Name);
  EXPECT_STREQ(M().MachineMeshes[17].Name, looks[1].Name);

  // An entry naming a look the scene does not have: the compiled-in order is used.
  engine::RemoteConfigStore::Instance().Set("NewMachineOfferOrderV23", "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,40");
  Config->Initialize(Gm);
  M().Initialize(Gm);
  EXPECT_STREQ(M().MachineMeshes[17].Name, looks[17].Name);
}

TEST_F(MachineTest, AcceptingMachinesFollowsTheOfferOrderAndSomeBringARow) {
  Start();
  // Upgrade levels 0 and 1 bring no row, level 2 does (default "0,0,1,...").
  M().AcceptNewMachine();
  EXPECT_EQ(Data().UsedMachineNumbers, (std::vector<int>{0, 1}));
  EXPECT_EQ(Data().MachineUpgradeLevel, 1);
  EXPECT_EQ(Data().ActiveMachineOrder, 1);
  EXPECT_EQ(Data().LastShownMachineNumber, 1);
  EXPECT_EQ(M().Length, 2);
  M().RejectNewMachine();  // machine 2 is passed over and comes back later
  EXPECT_EQ(Data().LastShownMachineNumber, 2);
  M().AcceptNewMachine();  // machine 3, at upgrade level 1
  EXPECT_EQ(Data().UsedMachineNumbers, (std::vector<int>{0, 1, 3}));
  EXPECT_EQ(M().Length, 2);
  M().AcceptNewMachine();  // machine 4 at upgrade level 2: one more row
  EXPECT_EQ(M().Length, 3);
  EXPECT_EQ(Data().MachineLengthLevel, 2);
  EXPECT_EQ(Data().MachineUpgradeLevel, 3);
  EXPECT_STREQ(Row(3)->MeshFilters[0]->Shown().Name, M().MachineMeshes[4].Name);
  // The cycle wraps back to the refused machine 2 once the end is reached.
  Data().LastShownMachineNumber = 16;
  Data().UsedMachineNumbers = {0, 1, 3, 4, 17};
  M().RejectNewMachine();
  EXPECT_EQ(Data().LastShownMachineNumber, 1);  // shows machine 2
}

TEST_F(MachineTest, WithEveryMachineUsedRefusingLeavesTheLastShownNumberAlone) {
  Start();
  std::vector<int> all;
  for (int i = 0; i < 18; ++i) all.push_back(i);
  Data().UsedMachineNumbers = all;
  Data().MachineUpgradeLevel = 17;
  Data().LastShownMachineNumber = 6;
  M().RejectNewMachine();
  EXPECT_EQ(Data().LastShownMachineNumber, 6);
  // Past the number of offers nothing moves at all, not even an accepted machine.
  Data().MachineUpgradeLevel = static_cast<int>(Config->GetNewMachineOfferLevels().size());
  M().AcceptNewMachine();
  EXPECT_EQ(Data().UsedMachineNumbers.size(), 18u);
}

TEST_F(MachineTest, AnUpgradeLevelBeyondTheNewPartListBringsNoRow) {
  Start();
  Data().MachineUpgradeLevel = 20;  // the part list has 17 entries, the offer list 24
  const int length = M().Length;
  M().MachineUpgradeLevelUp(3);
  EXPECT_EQ(M().Length, length);
  EXPECT_EQ(Data().MachineUpgradeLevel, 21);
  EXPECT_EQ(Data().ActiveMachineOrder, 3);
}

TEST_F(MachineTest, ALastShownNumberPastTheOffersIsMovedOnAtStartUp) {
  Start();
  Data().LastShownMachineNumber = 17;  // past the 17 offered looks
  M().Initialize(Gm);
  EXPECT_EQ(Data().LastShownMachineNumber, 0);
}

TEST_F(MachineTest, SettingTheStartMoneyRestartsTheFirstGlow) {
  Start();
  engine::ParticleSystem* glow = M().EvolveParticles[0];
  Run(0.5f);
  EXPECT_TRUE(glow->IsPlaying());
  SetPressCountLevel(250);
  EXPECT_EQ(glow->StartColor, M().ParticleColors[6]);
  Frame();
  EXPECT_TRUE(glow->IsPlaying());
  EXPECT_LT(glow->PlaybackTime(), 0.1f);
}

TEST_F(MachineTest, PipeLevelsShowTheirMaterialAndHead) {
  Start();
  PipeObject& pipe = *Parts.PipeObject;
  ASSERT_EQ(pipe.PipeMaterials.size(), 11u);
  pipe.SetLevel(0);
  for (engine::Node* head : pipe.PipeHeaders) EXPECT_FALSE(head->ActiveSelf());
  for (engine::MeshRenderer* r : pipe.MeshRenderers) EXPECT_EQ(r->SharedMaterial, pipe.PipeMaterials[0]);
  pipe.SetLevel(4);
  EXPECT_TRUE(pipe.PipeHeaders[3]->ActiveSelf());
  EXPECT_EQ(pipe.MeshRenderers[0]->SharedMaterial, pipe.PipeMaterials[4]);
  pipe.SetLevel(11);  // no such material: nothing changes
  EXPECT_EQ(pipe.GetShownLevel(), 4);
  EXPECT_TRUE(pipe.PipeHeaders[3]->ActiveSelf());
}

TEST_F(MachineTest, ThePipeOfferOrderPicksTheLookOfEachLevel) {
  engine::RemoteConfigStore::Instance().Set("NewPipeOfferOrder", "10,9,8,7,6,5,4,3,2,1");
  Data().PipeObjectLevel = 0;
  Start();
  PipeObject& pipe = *Parts.PipeObject;
  EXPECT_EQ(pipe.PipeHeaders[0], pipe.DefaultPipeHeaders[9]);
  EXPECT_EQ(pipe.PipeMaterials[1], pipe.DefaultPipeMaterials[10]);
  EXPECT_EQ(pipe.PipeMaterials[0], pipe.DefaultPipeMaterials[0]);
  pipe.SetLevel(1);
  EXPECT_TRUE(pipe.DefaultPipeHeaders[9]->ActiveSelf());
}
