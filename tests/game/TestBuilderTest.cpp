// The tests' game builder makes the scene the app's session makes, and its
// options do what they say.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "level/Level.h"
#include "level/LevelManager.h"
#include "scene/GameSession.h"
#include "tests/support/TestGame.h"
#include "ui/UIManager.h"
#include "ui/UIPanel.h"

namespace {

// Every node's path, in creation order of the roots and depth first below.
void Paths(const engine::Node* n, const std::string& prefix, std::vector<std::string>& out) {
  const std::string path = prefix + "/" + n->Name();
  out.push_back(path);
  for (std::size_t i = 0; i < n->ChildCount(); ++i) Paths(n->GetChild(i), path, out);
}
std::vector<std::string> Paths(const engine::Scene& scene) {
  std::vector<std::string> out;
  for (const engine::Node* root : scene.Roots()) Paths(root, "", out);
  return out;
}

}  // namespace

TEST(TestBuilder, BuildsAndStartsTheSceneTheAppsSessionDoes) {
  testsupport::DataFolder folder("builder");
  ASSERT_TRUE(folder.Ok());
  GameSession::Options o;
  o.AssetsDir = CASHPRESS_SOURCE_ASSETS;
  o.ShowLoadingScene = false;
  o.Seed = 7;
  auto session = std::make_unique<GameSession>(o);
  ASSERT_TRUE(session->Start());
  const std::vector<std::string> app = Paths(*session->ActiveScene());
  const std::uint64_t appDraw = session->ActiveScene()->Rng().Engine()();
  session.reset();  // one game at a time: the ads and analytics services are process-wide

  engine::KeyValueStore::Instance().DeleteAll();  // the builder's game starts on a fresh store too
  testsupport::TestGame game;
  game.Options.Seed = 7;
  ASSERT_TRUE(game.Load()) << game.Problems.front();
  ASSERT_NE(game.Launch(), nullptr);
  const std::vector<std::string> built = Paths(*game.Scene);
  EXPECT_EQ(built.size(), app.size());
  for (std::size_t i = 0; i < std::min(built.size(), app.size()); ++i)
    if (built[i] != app[i]) {
      ADD_FAILURE() << "node " << i << ": " << built[i] << " where the app has " << app[i];
      break;
    }
  EXPECT_EQ(game.Scene->Rng().Engine()(), appDraw);
  EXPECT_TRUE(game.Gm->UIManager->GetPanel(Panels::MainMenu)->IsShown());
}

TEST(TestBuilder, TheLevelOptionsChooseWhatIsPlayed) {
  testsupport::DataFolder folder("builder");
  {
    testsupport::TestGame game;
    game.Options.LevelNumber = 3;
    game.Launch();
    EXPECT_EQ(game.Gm->LevelManager->CurrentLevelNumber, 3);
    EXPECT_EQ(game.Gm->LevelManager->ActivatedLevelNumber, 2);
    EXPECT_TRUE(game.Gm->LevelManager->GetActivatedLevel()->GetNode()->ActiveSelf());
  }
  {
    testsupport::TestGame game;
    game.Options.Levels = std::vector<LevelFile>{testsupport::BareLevel(1), testsupport::BareLevel(2)};
    game.Launch();
    EXPECT_EQ(game.Gm->LevelManager->Levels.size(), 2u);
    EXPECT_EQ(game.Gm->LevelManager->GetActivatedLevel()->GetInteractables().size(), 0u);
  }
}
