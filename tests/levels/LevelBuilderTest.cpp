/*
 * Checks the step from level data to a playable scene. The first test parses a JSON text through
 * the loader, builds a node tree from it and looks its nodes up by path, comparing layers, tags,
 * texts and poses with the numbers in the text. The second loads the level files from the source
 * assets, builds them into a running game and plays them through the level manager, first in file
 * order and then in the recurring order.
 */
#include <filesystem>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelWorld.h"
#include "core/LAYERS.h"
#include "core/TAGS.h"
#include "level/DoublePressGate.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/WorldText.h"
#include "platform/config/RemoteConfigStore.h"
#include "scene/levels/LevelBuilder.h"
#include "scene/levels/LevelLoader.h"

using namespace leveltest;

namespace {

// A reported problem fails the calling test but does not end it, since EXPECT lets the function go
// on; the caller then works with whatever levels did load.
std::vector<LevelFile> ShippedLevels() {
  std::vector<std::string> problems;
  std::vector<LevelFile> levels = LevelLoader::LoadAll(CASHPRESS_SOURCE_ASSETS, problems);
  EXPECT_TRUE(problems.empty());
  return levels;
}

// The text is parsed under the name level_01.json, from which the level gets its number 1. The
// failure message reads problems[0] only when there is one, because indexing an empty vector is
// undefined.
LevelFile Parsed(const std::string& text) {
  std::vector<std::string> problems;
  LevelFile level;
  EXPECT_TRUE(LevelLoader::Parse("level_01.json", text, level, problems)) << (problems.empty() ? "" : problems[0]);
  return level;
}

}  // namespace

TEST(LevelBuilder, EveryKindOfFurnitureBecomesItsNodeWithItsVolume) {
  // The two grouped gates share z = 20, as the loader demands of a group. Fields left out on
  // purpose, such as pathStepCount and the other spawn points, let the checks below cover the
  // defaults too.
  const LevelFile file = Parsed(R"({
    "gates": [
      {"position": [-2.3, 0, 20], "type": "Length", "value": -2, "hardness": 2.5, "group": "A"},
      {"position": [2.3, 0, 20], "type": "Rate", "value": 5, "hardness": 1, "group": "A"},
      {"position": [0, 0, 34], "width": 6.9, "type": "Width", "value": 1, "hardness": 3, "kind": "Secret",
       "secretParts": [[-2, 0, 0], [0, 0, 0], [2, 0, 0]]}
    ],
    "floors": [{"position": [0, 0, 6.25], "type": "Plus", "effect": 5, "columns": 4, "rows": 6}],
    "obstacles": [{"kind": "Knife", "position": [-2.3, 0, 26]}, {"kind": "Saw", "position": [2.3, 0, 26]}],
    "trampolines": [{"position": [2.3, 0, 40], "type": "Negative"}],
    "enemyPipes": [{"position": [-3.5, 0, 42]}],
    "movingPlatforms": [{"position": [2.3, 0, 30], "moveType": "ToLeft"}],
    "milestones": [{"z": 44, "areas": ["oxo", "ooo"]}],
    "spawnPoints": {"doublePressGate": [0, 0, 2]}
  })");
  engine::Scene scene;
  Level* level = LevelBuilder::Build(scene, file);
  engine::Node* root = level->GetNode();
  EXPECT_EQ(root->Name(), "Level_01");
  EXPECT_FALSE(root->ActiveSelf());  // shown only when activated
  EXPECT_EQ(level->GetPathStepCount(), 5);

  // Furniture the level drives: 3 gates, the floor, the knife, the saw, the
  // trampoline, the enemy pipe. The block is volumes only.
  std::vector<Interactable*> interactables;
  // The level is still inactive at this point, so the search has to reach components on inactive
  // nodes as well.
  root->GetComponentsInChildren(interactables, true);
  EXPECT_EQ(interactables.size(), 8u);

  // Gates with the same group name hang under one DoorGroup node in file order: child 0 is the
  // Length gate at x = -2.3, child 1 the Rate gate at x = 2.3.
  engine::Node* group = root->Find("Gates/DoorGroup_A");
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->ChildCount(), 2u);
  engine::Node* gate = group->GetChild(0);
  EXPECT_EQ(gate->Position(), glm::vec3(-2.3f, 0.0f, 20.0f));
  EXPECT_EQ(gate->Layer(), LAYERS::GATE);
  ASSERT_NE(gate->GetComponent<engine::BoxCollider>(), nullptr);
  EXPECT_TRUE(gate->GetComponent<engine::BoxCollider>()->IsTrigger());
  engine::Node* pay = gate->Find("ColliderObject");
  ASSERT_NE(pay, nullptr);
  EXPECT_EQ(pay->Layer(), LAYERS::GATE_COLLIDER);
  ASSERT_NE(gate->Find("MultiplierText"), nullptr);
  // A negative value brings its own minus sign, while a positive one is shown with a plus: -2
  // reads "-2" and 5 reads "+5".
  EXPECT_EQ(gate->Find("MultiplierText")->GetComponent<engine::WorldText>()->Text(), "-2");
  EXPECT_EQ(group->GetChild(1)->Find("MultiplierText")->GetComponent<engine::WorldText>()->Text(), "+5");
  // The number in the node name is the gate's index in the file's list, not a count of secret
  // gates: this is the first secret gate but the third entry, hence 2.
  engine::Node* secret = root->Find("Gates/SecretDoor_2/SecretParts");
  ASSERT_NE(secret, nullptr);
  EXPECT_EQ(secret->ChildCount(), 3u);

  engine::Node* floor = root->Find("Floors/Floor_0/Slots");
  ASSERT_NE(floor, nullptr);
  // 4 columns by 6 rows give 24 slots, laid out evenly around the floor's position.
  ASSERT_EQ(floor->ChildCount(), 24u);
  // Columns are 1.15 apart, so the first of four lies 1.5 spacings left of x = 0, at -1.725. Rows
  // are 0.5 apart, so the first of six lies 2.5 spacings before z = 6.25, at 5.0.
  EXPECT_NEAR(floor->GetChild(0)->Position().x, -1.725f, 1e-4f);
  EXPECT_NEAR(floor->GetChild(0)->Position().z, 5.0f, 1e-4f);

  // Knife and saw are numbered by one shared index over the obstacle list, so the saw gets 1
  // although it is the only saw.
  EXPECT_EQ(root->Find("Obstacles/Obstacle_0/Knife")->Layer(), LAYERS::OBSTACLE);
  EXPECT_EQ(root->Find("Obstacles/SawStatic_1/Blade")->Layer(), LAYERS::OBSTACLE);
  engine::Node* trampoline = root->Find("Trampolines/Trampoline_0");
  EXPECT_TRUE(trampoline->CompareTag(TAGS::TRAMPOLINE));
  // Both colours exist under the node and the type decides which one is active; Negative shows
  // Red.
  EXPECT_FALSE(trampoline->Find("Green")->ActiveSelf());
  EXPECT_TRUE(trampoline->Find("Red")->ActiveSelf());
  EXPECT_TRUE(root->Find("EnemyPipes/EnemyPipe_0/Volume")->CompareTag(TAGS::ENEMY_PIPE));
  for (const char* point : {"Zero", "First", "Second", "Third", "Fourth", "CanvasObject", "ScaleTransform"})
    EXPECT_NE(root->Find(std::string("EnemyPipes/EnemyPipe_0/") + point), nullptr) << point;
  auto* platform = root->Find("MovingPlatforms/MovingPlatform_0")->GetComponent<MovingPlatform>();
  ASSERT_NE(platform, nullptr);
  EXPECT_EQ(platform->MoveType, MoveType::ToLeft);

  // The milestone: its stop volume, poses and a stacking area of 6 cells, one blocked.
  auto* milestone = root->Find("Milestones/Milestone_0")->GetComponent<Milestone>();
  ASSERT_NE(milestone, nullptr);
  EXPECT_EQ(milestone->GetNode()->Position(), glm::vec3(0.0f, 0.0f, 44.0f));
  ASSERT_NE(milestone->ColliderObject, nullptr);
  EXPECT_EQ(milestone->ColliderObject->Layer(), LAYERS::MILESTONE);
  EXPECT_NE(milestone->FinishTransform, nullptr);
  EXPECT_NE(milestone->PipeFinishTransform, nullptr);
  ASSERT_EQ(milestone->AreaObstacles.size(), 6u);
  int blocked = 0;
  // An active cell node means a blocked cell. Reading "oxo", "ooo" row by row puts the single x at
  // index 1.
  for (engine::Node* cell : milestone->AreaObstacles) blocked += cell->ActiveSelf() ? 1 : 0;
  EXPECT_EQ(blocked, 1);
  EXPECT_TRUE(milestone->AreaObstacles[1]->ActiveSelf());
  // The count is read after Initialize: 6 cells less the blocked one leave 5.
  milestone->Initialize(nullptr);
  EXPECT_EQ(milestone->GetStackableAreaCount(), 5);

  ASSERT_NE(level->DoublePressGateSpawnTransform, nullptr);
  EXPECT_EQ(level->DoublePressGateSpawnTransform->Position(), glm::vec3(0.0f, 0.0f, 2.0f));
  // A spawn point the file does not give leaves its transform null, which callers must expect.
  EXPECT_EQ(level->CollectablePipeSpawnTransform, nullptr);
  ASSERT_NE(level->LevelEndTransform, nullptr);
  // The file gives neither levelEnd nor pathStepCount, so this is the end that belongs to the
  // default 5 path steps.
  EXPECT_FLOAT_EQ(level->LevelEndTransform->Position().z, 56.875f);
}

TEST(LevelBuilder, TheShippedLevelsPlayThroughTheLevelManager) {
  const std::vector<LevelFile> files = ShippedLevels();
  ASSERT_GE(files.size(), 3u);
  LevelWorld w;
  // The scene's levels are the shipped ones, in the level orders the game ships
  // as remote values: every file once, in file order.
  ASSERT_TRUE(engine::RemoteConfigStore::Instance().LoadFile(
      (std::filesystem::path(CASHPRESS_SOURCE_ASSETS) / "remote_config.json").string(), true));
  // Start is asked for no levels of its own; the callback fills the manager's list from the files
  // instead, so list index i belongs to files[i].
  LevelGame& g = w.Start(0, [&](LevelGame& game) { BuildLevels(game.Scene, game.Levels, files); });
  ASSERT_EQ(g.Config->GetUniqueLevelsOrder().size(), files.size());
  ASSERT_EQ(g.Levels->Levels.size(), files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    g.PlayLevel(number);
    SCOPED_TRACE(files[i].FileName);
    Level* level = g.Active();
    ASSERT_EQ(level, g.Levels->Levels[i]);
    EXPECT_TRUE(level->GetNode()->ActiveSelf());
    EXPECT_EQ(level->Milestones.size(), files[i].Milestones.size());
    EXPECT_EQ(level->MovingPlatforms.size(), files[i].MovingPlatforms.size());
    for (MovingPlatform* platform : level->MovingPlatforms) EXPECT_TRUE(platform->IsMoving());
    // Index 0 exists because the loader rejects a level without milestones.
    EXPECT_FLOAT_EQ(level->Milestones[0]->GetBestValue(), 0.95f);
    // The path is laid under the level and the shared level end stands at its end.
    ASSERT_NE(g.Paths->GetLastPath(), nullptr);
    EXPECT_EQ(g.Paths->GetLastPath()->Parent(), level->GetNode());
    EXPECT_EQ(static_cast<int>(g.Paths->GetLastPath()->ChildCount()), files[i].PathStepCount);
    ASSERT_NE(level->LevelEnd, nullptr);
    EXPECT_EQ(level->LevelEnd->GetNode()->Position(), files[i].LevelEndPosition);
    g.Run(0.5f);
  }
  // After them the recurring order: its first entry (position 12 by default) and on.
  const std::vector<int>& recurring = g.Config->GetRecurringLevelsOrder();
  for (std::size_t k = 0; k < recurring.size() + 1; ++k) {
    // Without this mark the manager would take the recurring level as unfinished and keep its
    // saved layout instead of moving on in the order.
    g.Levels->UpdateCurrentLevelPassedData(true);  // the level before was completed
    g.PlayLevel(static_cast<int>(files.size() + k) + 1);
    // One round more than the list is long makes k wrap back to entry 0. List entries are 1-based
    // positions, hence the -1 for the index.
    EXPECT_EQ(g.Active(), g.Levels->Levels[static_cast<std::size_t>(recurring[k % recurring.size()] - 1)])
        << "level " << files.size() + k + 1;
  }
  // Level 5 spawns its double-press gate at its spawn point.
  g.PlayLevel(5);
  ASSERT_NE(g.Active()->DoublePressGate, nullptr);
  ASSERT_TRUE(files[4].DoublePressGateSpawn.has_value());
  EXPECT_EQ(g.Active()->DoublePressGate->GetNode()->Position(), *files[4].DoublePressGateSpawn);
  EXPECT_TRUE(g.Active()->DoublePressGate->GetNode()->CompareTag(TAGS::DOUBLE_PRESS_GATE));
}
