// The level designer's values in scene.json: the money gun's landing points and
// the level-end track's shape. Read when sound, reported and left at their
// defaults when not, and laid into every milestone's gun of the built levels.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "level/Level.h"
#include "minigame/Milestone.h"
#include "minigame/MoneyGun.h"
#include "minigame/TargetPlaceObject.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "scene/SceneSettings.h"
#include "scene/levels/LevelBuilder.h"
#include "scene/levels/LevelLoader.h"

namespace fs = std::filesystem;

namespace {

// Goes through a real file because Load takes a path. The process id in the name keeps test
// processes running side by side from overwriting each other's file. Problems are collected in the
// caller's vector, so a test passes an empty one for each load.
SceneSettings LoadText(const std::string& text, std::vector<std::string>& problems) {
  const fs::path path = fs::temp_directory_path() / ("cashpress-scene-values-" + std::to_string(::getpid()) + ".json");
  // The unnamed stream closes at the end of this statement, which puts the text on disk before
  // Load opens the file.
  std::ofstream(path) << text;
  SceneSettings s = SceneSettings::Load(path.string(), &problems);
  fs::remove(path);
  return s;
}

TEST(SceneValues, ReadsTheGunAndLevelEndValues) {
  std::vector<std::string> problems;
  const SceneSettings s = LoadText(
      R"({"MoneyGun": {"StacksPerShot": [5, 5, 5, 6, 6, 6, 7, 7, 7, 9], "StackSpacing": 0.78},
          "LevelEnd": {"StepLength": 14, "FirstStepDistance": 20, "MultiplierIncrease": 0.25}})",
      problems);
  // Sound values must leave no report at all, not just be read correctly.
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(s.MoneyGun.StacksPerShot, (std::vector<int>{5, 5, 5, 6, 6, 6, 7, 7, 7, 9}));
  EXPECT_FLOAT_EQ(s.MoneyGun.StackSpacing, 0.78f);
  EXPECT_FLOAT_EQ(s.LevelEnd.StepLength, 14.0f);
  EXPECT_FLOAT_EQ(s.LevelEnd.FirstStepDistance, 20.0f);
  EXPECT_FLOAT_EQ(s.LevelEnd.MultiplierIncrease, 0.25f);
}

// Every case breaks one value or one section, so exactly one problem is expected, and the compared
// fields must all equal those of a default-built SceneSettings.
TEST(SceneValues, ABadValueIsNamedAndItsDefaultKept) {
  const SceneSettings defaults;
  struct Case {
    const char* Json;
    const char* Field;
  };
  // The gun cases fail by list length, by a zero, by a fraction and by a string in place of the
  // list. The last case has an array where the LevelEnd object belongs, and is reported under the
  // section's own name.
  const Case cases[] = {
      {R"({"MoneyGun": {"StacksPerShot": [5, 5, 5]}})", "MoneyGun.StacksPerShot"},  // one per gun level
      {R"({"MoneyGun": {"StacksPerShot": [5, 5, 5, 6, 6, 6, 7, 7, 7, 0]}})", "MoneyGun.StacksPerShot"},
      {R"({"MoneyGun": {"StacksPerShot": [5, 5, 5, 6, 6, 6, 7, 7, 7, 2.5]}})", "MoneyGun.StacksPerShot"},
      {R"({"MoneyGun": {"StacksPerShot": "5"}})", "MoneyGun.StacksPerShot"},
      {R"({"MoneyGun": {"StackSpacing": 0.2}})", "MoneyGun.StackSpacing"},
      // Shorter steps than a wall's twenty stripes would overlap them.
      {R"({"LevelEnd": {"StepLength": 6}})", "LevelEnd.StepLength"},
      {R"({"LevelEnd": {"MultiplierIncrease": 0}})", "LevelEnd.MultiplierIncrease"},
      {R"({"LevelEnd": []})", "LevelEnd"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> problems;
    const SceneSettings s = LoadText(c.Json, problems);
    ASSERT_EQ(problems.size(), 1u) << c.Json;
    // The colons on both sides pin the whole field name: ": LevelEnd: " does not match a report
    // about "LevelEnd.StepLength".
    EXPECT_NE(problems[0].find(std::string(": ") + c.Field + ": "), std::string::npos) << problems[0];
    // Exact comparison works for the floats too, because an untouched default is the same stored
    // value on both sides.
    EXPECT_EQ(s.MoneyGun.StacksPerShot, defaults.MoneyGun.StacksPerShot) << c.Json;
    EXPECT_EQ(s.MoneyGun.StackSpacing, defaults.MoneyGun.StackSpacing) << c.Json;
    EXPECT_EQ(s.LevelEnd.StepLength, defaults.LevelEnd.StepLength) << c.Json;
    EXPECT_EQ(s.LevelEnd.MultiplierIncrease, defaults.LevelEnd.MultiplierIncrease) << c.Json;
  }
}

TEST(SceneValues, EveryMilestoneGunFiresItsLevelsStacksSideBySide) {
  // Two milestones with different area layouts, to show that the landing points do not depend on
  // the areas.
  const std::string text = R"({"milestones": [{"z": 20, "areas": ["ooo"]}, {"z": 40, "areas": ["o", "o"]}]})";
  LevelFile file;
  std::vector<std::string> problems;
  ASSERT_TRUE(LevelLoader::Parse("level_01.json", text, file, problems));
  engine::Scene scene("SceneValues");
  Level* level = LevelBuilder::Build(scene, file);
  const std::vector<int> stacks{5, 5, 5, 6, 6, 6, 7, 7, 7, 1};
  // Runs after Build, as it fills in the guns of milestones that already exist. The closing 1 in
  // the list covers the smallest row: one stack, in the middle.
  LevelBuilder::SetGunLandingPoints(scene, {level}, stacks, 0.78f);

  int guns = 0;
  for (engine::Node* node : level->GetNode()->Find("Milestones")->Children()) {
    const Milestone* milestone = node->GetComponent<Milestone>();
    ASSERT_NE(milestone, nullptr);
    ASSERT_NE(milestone->MoneyGun, nullptr);
    const TargetPlaceObject* grid = milestone->MoneyGun->TargetPlaceObject;
    // Must hold before the loop below, which indexes the target lists by gun level.
    ASSERT_EQ(grid->TargetObjectsList.size(), stacks.size());
    for (std::size_t k = 0; k < stacks.size(); ++k) {
      const std::vector<engine::Node*>& targets = grid->TargetObjectsList[k].Targets;
      ASSERT_EQ(targets.size(), static_cast<std::size_t>(stacks[k])) << "gun level " << k + 1;
      // The middle first, then alternately right and left, one place apart.
      const float expected[] = {0.0f, 0.78f, -0.78f, 1.56f, -1.56f, 2.34f, -2.34f};
      // The seven offsets are enough for the largest count in stacks. A gun level with five stacks
      // uses the first five: 0, 0.78, -0.78, 1.56 and -1.56. A count above seven would need a
      // longer table.
      for (std::size_t i = 0; i < targets.size(); ++i) {
        EXPECT_NEAR(targets[i]->LocalPosition().x, expected[i], 1e-5f) << "gun level " << k + 1 << ", stack " << i;
        EXPECT_TRUE(targets[i]->ActiveSelf());
      }
    }
    ++guns;
  }
  // Without this count the test would also pass on a level whose milestone list is empty.
  EXPECT_EQ(guns, 2);
}

}  // namespace
