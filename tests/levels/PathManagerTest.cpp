/*
 * Lays paths in a launched game and reads them back as children named "Path" under the level
 * nodes. Path tests pick a level by saving its number and returning to the main menu, which
 * activates it; the level-end test calls CreateStraightPath itself on the level the launch left
 * active. Step counts and manager settings are set before that call, since laying reads them.
 * Scene.FlushDestroyed() removes replaced nodes before the paths are counted.
 */
#include <gtest/gtest.h>

#include <vector>

#include "LevelWorld.h"

using namespace leveltest;

namespace {

// Filters out nodes already marked destroyed, which can still hang under the level until the scene
// is flushed.
std::vector<engine::Node*> Paths(const Level* level) {
  std::vector<engine::Node*> out;
  for (engine::Node* child : level->GetNode()->Children())
    if (child->Name() == "Path" && !child->IsDestroyed()) out.push_back(child);
  return out;
}

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

}  // namespace

TEST(PathManager, StepsAreLaidFromTheManagerOneStepLengthApartUnderTheActiveLevel) {
  LevelWorld w;
  LevelGame& g = w.Start();
  EXPECT_FLOAT_EQ(g.Paths->StepLenght, 13.75f);
  EXPECT_EQ(g.Paths->StartPointOffset, glm::vec3(0.0f, 0.0f, -8.0f));
  g.Paths->GetNode()->SetPosition({1.0f, 0.0f, 2.0f});
  g.Levels->Levels[2]->SetPathStepCount(3);
  g.PlayLevel(3);

  const std::vector<engine::Node*> paths = Paths(g.Active());
  ASSERT_EQ(paths.size(), 1u);
  EXPECT_EQ(paths[0], g.Paths->GetLastPath());
  ASSERT_EQ(paths[0]->ChildCount(), 3u);
  // The manager's z plus the start offset, then one step length more for each step: 2 - 8 = -6, -6
  // + 13.75 = 7.75, 7.75 + 13.75 = 21.5.
  const float z[] = {-6.0f, 7.75f, 21.5f};
  for (std::size_t i = 0; i < 3; ++i) {
    engine::Node* step = paths[0]->GetChild(i);
    EXPECT_EQ(step->Name(), "PathStep");
    ExpectNear(step->Position(), {1.0f, 0.0f, z[i]});
    EXPECT_EQ(step->Rotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  }
}

TEST(PathManager, ANewPathReplacesTheLastOneAndALevelWithoutAStepCountGetsFive) {
  LevelWorld w;
  LevelGame& g = w.Start();
  Level* first = g.Active();
  ASSERT_EQ(Paths(first).size(), 1u);
  EXPECT_EQ(Paths(first)[0]->ChildCount(), 5u);  // the default

  // Zero counts as no step count, so level 2 falls back to five and reports five afterwards.
  g.Levels->Levels[1]->SetPathStepCount(0);
  g.PlayLevel(2);
  g.Scene.FlushDestroyed();
  EXPECT_TRUE(Paths(first).empty());
  ASSERT_EQ(Paths(g.Active()).size(), 1u);
  EXPECT_EQ(Paths(g.Active())[0]->ChildCount(), 5u);
  EXPECT_EQ(g.Active()->GetPathStepCount(), 5);

  // The same level again and again leaves one path, not a pile of hidden ones.
  for (int i = 0; i < 4; ++i) g.Gm->ResetToMainMenu();
  g.Scene.FlushDestroyed();
  EXPECT_EQ(Paths(g.Active()).size(), 1u);
}

TEST(PathManager, WithoutHasCreatePathNothingIsLaidAndTheOldPathGoes) {
  LevelWorld w;
  LevelGame& g = w.Start();
  // The launch has already laid a path in level 1, so the loop over the levels also proves that
  // the old one is removed.
  g.Paths->HasCreatePath = false;
  g.PlayLevel(2);
  g.Scene.FlushDestroyed();
  EXPECT_EQ(g.Paths->GetLastPath(), nullptr);
  for (Level* level : g.Levels->Levels) EXPECT_TRUE(Paths(level).empty());
}

TEST(PathManager, ALevelEndOfItsOwnGoesRightAfterTheLastStep) {
  LevelWorld w;
  LevelGame& g = w.Start();
  g.Paths->GetNode()->SetPosition({1.0f, 0.0f, 2.0f});
  g.Paths->HasLevelEnd = true;
  g.Paths->LevelEndObject = LevelTemplates::LevelEndTrack();
  g.Paths->CreateStraightPath(3);

  engine::Node* path = g.Paths->GetLastPath();
  ASSERT_NE(path, nullptr);
  ASSERT_EQ(path->ChildCount(), 4u);
  engine::Node* end = path->GetChild(3);
  // 2 + 13.75 x 2 + 6.875 + 1 past the start offset, 0.07 lower.
  ExpectNear(end->Position(), {1.0f, -0.07f, 2.0f - 8.0f + 2.0f + 35.375f});
  ExpectNear(g.Paths->LevelEndPosition(3), end->Position());
  LevelEnd* levelEnd = end->GetComponent<LevelEnd>();
  ASSERT_NE(levelEnd, nullptr);
  EXPECT_TRUE(levelEnd->IsInitialized());
  EXPECT_EQ(g.Active()->LevelEnd, levelEnd);

  // Replaced with its path: the level no longer points at a track that goes.
  g.Paths->HasLevelEnd = false;
  // Checked without a flush: the level's pointer must be cleared by the call itself, not when the
  // old track is finally destroyed.
  g.Paths->CreateStraightPath(2);
  EXPECT_EQ(g.Active()->LevelEnd, nullptr);
}
