// The game starting as a player sees it: the loading screen, then the game scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/SceneLoader.h"
#include "platform/core/Scene.h"
#include "platform/ui/RichText.h"
#include "scene/GameSession.h"

// Runs a session from its loading scene until the game scene takes over, noting every new progress
// text with its simulated time, then checks the count, the ends and the spacing of those texts.
TEST(Loading, CountsZeroToOneHundredPercentThenActivatesTheGameScene) {
  GameSession::Options opts;
  opts.AssetsDir = CASHPRESS_SOURCE_ASSETS;
  GameSession session(opts);
  ASSERT_TRUE(session.Start());
  engine::Scene* loading = session.ActiveScene();
  ASSERT_NE(loading, nullptr);
  auto* label = loading->Find("LoadingCanvas/ProgressText")->GetComponent<engine::RichText>();

  std::vector<std::string> shown;
  std::vector<double> times;
  int frames = 0;
  while (!session.InGameScene() && frames < 1000) {
    const std::string before = label->GetText();
    session.Frame(1.0f / 240.0f);  // several frames per step: each value stays 0.005 s
    ++frames;
    // The label belongs to the loading scene, so the loop leaves before reading it once the game
    // scene is active.
    if (session.InGameScene()) break;
    if (label->GetText() != before) {
      shown.push_back(label->GetText());
      times.push_back(session.SimulatedSeconds());
    }
  }
  ASSERT_TRUE(session.InGameScene());
  // 0 to 100 inclusive makes 101 changes, so the label must start with some text other than 0%.
  ASSERT_EQ(shown.size(), 101u);
  EXPECT_EQ(shown.front(), "0%");
  EXPECT_EQ(shown.back(), "100%");
  for (std::size_t i = 1; i < times.size(); ++i) EXPECT_GE(times[i] - times[i - 1], 0.005 - 1e-6);
  EXPECT_EQ(session.ActiveScene()->Name(), "scnGame");
  ASSERT_NE(session.Game(), nullptr);
  EXPECT_FALSE(session.Game()->StartupOrder().empty());
}
