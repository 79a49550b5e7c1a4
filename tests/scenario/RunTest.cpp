// A whole run driven through the UI, frame by frame, as a player would start it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/GameManager.h"
#include "level/Level.h"
#include "level/LevelEnd.h"
#include "level/LevelManager.h"
#include "machine/Machine.h"
#include "minigame/Milestone.h"
#include "platform/core/Scene.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/UIEventSystem.h"
#include "runner/Player.h"
#include "save/JsonConverter.h"
#include "save/PlayerManager.h"
#include "scene/GameSession.h"

namespace fs = std::filesystem;

namespace {
// Plays one level from the menu button to its completion in simulated frames of 1/60 s, with a
// preference store in a temporary folder of its own. The fixture opens that store before the test
// calls Start, so the game begins from an empty record. The test then follows the runner through
// the first seconds, the milestone stop and the level-end track.
struct RunFixture {
  fs::path Dir;
  GameSession Session;
  // Options is static because it is called while the members are still being built; the store
  // opens after the session is constructed but before it starts.
  RunFixture() : Session(Options()) {
    Dir = fs::temp_directory_path() / ("cashpress-run-" + std::to_string(::getpid()));
    fs::remove_all(Dir);
    fs::create_directories(Dir);
    engine::KeyValueStore::Instance().Open((Dir / "prefs.sqlite3").string());
  }
  ~RunFixture() {
    engine::KeyValueStore::Instance().Close();
    fs::remove_all(Dir);
  }
  static GameSession::Options Options() {
    GameSession::Options o;
    o.AssetsDir = CASHPRESS_SOURCE_ASSETS;
    o.ShowLoadingScene = false;
    return o;
  }
  void Run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) Session.Frame(1.0f / 60.0f);
  }
};
}  // namespace

TEST(Run, PlayFromTheMenuRunsStampsStopsAtTheMilestoneAndReachesTheLevelEnd) {
  RunFixture f;
  ASSERT_TRUE(f.Session.Start());
  f.Run(0.5);
  GameManager* gm = f.Session.Game();
  ASSERT_NE(gm, nullptr);
  Player* player = gm->PlayerManager->CurrentPlayer;
  ASSERT_NE(player, nullptr);
  ASSERT_NE(player->Machine, nullptr);
  EXPECT_FALSE(player->CanMoveForward);

  engine::Scene& scene = *f.Session.ActiveScene();
  const auto click = scene.GetSystem<engine::UIEventSystem>().Click("MainMenu/ButtonPlay");
  ASSERT_TRUE(click.Ok()) << click.Reason;
  EXPECT_TRUE(player->CanMoveForward);
  // Kept now, since the collected value is read from this same milestone after the run.
  Milestone* first = player->ActiveMilestone;
  ASSERT_NE(first, nullptr);

  const float startZ = player->GetNode()->Position().z;
  f.Run(3.0);
  EXPECT_NEAR(player->GetNode()->Position().z - startZ, 3.0f * player->Speed, 0.5f);
  EXPECT_GT(first->Value, 0.0f);  // printed banknotes reached the collector and the silo

  // These states come and go between frames, so each is latched; resumed counts only after a stop
  // has been seen.
  bool stopped = false, shot = false, resumed = false;
  // The cap is 3600 frames, 60 simulated seconds, so a runner that never arrives fails the checks
  // instead of hanging the test.
  for (int frame = 0; frame < 60 * 60 && !player->LevelEnd; ++frame) {
    f.Session.Frame(1.0f / 60.0f);
    stopped = stopped || player->IsOnMilestone();
    shot = shot || player->MiniGameActive;
    resumed = resumed || (stopped && !player->IsOnMilestone() && player->CanMoveForward);
  }
  EXPECT_TRUE(stopped);
  EXPECT_TRUE(shot);
  EXPECT_TRUE(resumed);
  EXPECT_TRUE(player->LevelEnd);                 // on the level-end track
  EXPECT_GT(player->Machine->TotalMoney, 0.0f);  // the stacked bundles became the machine's money

  // The level-end track runs out at its finish: the runner stops and the level completes.
  for (int frame = 0; frame < 120 * 60 && f.Session.LevelsCompleted() == 0; ++frame) f.Session.Frame(1.0f / 60.0f);
  EXPECT_TRUE(player->HasInteractedLevelEnd());
  EXPECT_EQ(f.Session.LevelsCompleted(), 1);
  // The store began empty at level 1, so one completion saves 2.
  EXPECT_EQ(gm->JsonConverter->PlayerData.LevelNumber, 2);
  EXPECT_GT(gm->LevelManager->GetActivatedLevel()->LevelEnd->Multiplier, 1.0f);
}
