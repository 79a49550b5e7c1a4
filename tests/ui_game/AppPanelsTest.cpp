// The UI tests drive the panels the app builds: one set of panels in the scene,
// the same as the app's session makes, and the paths the tests click lead into
// the panels the UI manager shows. The behaviour folders reach the panels only
// through events: the level-end track's high score.
#include <gtest/gtest.h>

#include <set>

#include "level/LevelEnd.h"
#include "level/LevelManager.h"
#include "platform/ui/RichText.h"
#include "scene/GameSession.h"
#include "tests/ui_game/PanelGame.h"
#include "ui/HudPanel.h"

namespace {

int PanelComponents(const engine::Scene& scene) {
  int n = 0;
  scene.ForEachComponent([&n](engine::Component& c) { n += dynamic_cast<UIPanel*>(&c) != nullptr; });
  return n;
}

bool Under(const engine::Node* node, const engine::Node* ancestor) {
  for (; node; node = node->Parent())
    if (node == ancestor) return true;
  return false;
}

}  // namespace

TEST_F(PanelGame, TheTestsDriveTheOneSetOfPanelsTheAppBuilds) {
  Start(GameMechanics::Tap);
  std::set<const UIPanel*> registered;
  for (const UIPanel* p : Ui->UIPanels)
    if (p) registered.insert(p);
  ASSERT_FALSE(registered.empty());
  EXPECT_EQ(PanelComponents(*Scene), static_cast<int>(registered.size()));

  // The app's session, on the same store, makes as many.
  GameSession::Options o;
  o.AssetsDir = Game.Options.AssetsDir;
  o.ShowLoadingScene = false;
  GameSession session(o);
  ASSERT_TRUE(session.Start());
  ASSERT_NE(session.ActiveScene(), nullptr);
  EXPECT_EQ(PanelComponents(*session.ActiveScene()), PanelComponents(*Scene));

  const engine::Node* play = Find("MainMenu/ButtonPlay");
  ASSERT_NE(play, nullptr);
  EXPECT_TRUE(Under(play, Panel(Panels::MainMenu)->GetNode()));
  EXPECT_TRUE(Shown(Panels::MainMenu));
}

// The level-end track tells of a new high score by its event; the HUD listens.
TEST_F(PanelGame, ANewHighScoreOnTheTrackShowsTheHudMessageOnce) {
  Start(GameMechanics::Tap);
  auto* hud = dynamic_cast<HudPanel*>(Panel(Panels::Hud));
  ASSERT_NE(hud, nullptr);
  LevelEnd* end = Gm->LevelManager->LevelEndObject;
  ASSERT_NE(end, nullptr);
  end->LastPassedStepNumber = 2;
  end->CheckLevelEndHighScore();
  ASSERT_TRUE(end->DidHighScoreSet());
  end->ShowHighScore();
  EXPECT_TRUE(hud->HighScoreMessageBg->ActiveSelf());
  EXPECT_EQ(hud->HighScoreMeterText->GetText(), "36m");  // step 3, twelve metres a step
  Run(2.5f);
  EXPECT_FALSE(hud->HighScoreMessageBg->ActiveSelf());
  end->ShowHighScore();  // the same stop again shows nothing new
  EXPECT_FALSE(hud->HighScoreMessageBg->ActiveSelf());
}
