// Each mechanic chosen in the scene file plays a whole level: the run starts
// the way the mechanic starts it (a swipe on the menu or the play button),
// the countdown holds input back when it is on, the tap-on-time taps score,
// and the level completes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/GameOptions.h"
#include "minigame/CountdownController.h"
#include "minigame/TapOnTime.h"
#include "minigame/TapOnTimeController.h"
#include "minigame/Target.h"
#include "platform/core/Scene.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/UIEventSystem.h"
#include "runner/InputManager.h"
#include "runner/Player.h"
#include "save/PlayerManager.h"
#include "scene/GameSession.h"

namespace fs = std::filesystem;

namespace {

constexpr float FRAME = 1.0f / 60.0f;

struct Case {
  const char* Name;
  int Mechanic;  // GameMechanics value
  bool Countdown;
  int Type;       // TapOnTimeTypes value
  int Alignment;  // TapOnTime2DAlignments value
};

std::string SceneJson(const Case& c) {
  return std::string("{\"GameOptions\": {\"GameMechanic\": ") + std::to_string(c.Mechanic) +
         ", \"UseCountdown\": " + (c.Countdown ? "true" : "false") +
         "}, \"TapOnTime\": {\"Type\": " + std::to_string(c.Type) + ", \"Alignment\": " + std::to_string(c.Alignment) +
         ", \"FireInterval\": 1.0}, \"Countdown\": {\"FinishText\": \"GO!\"}}";
}

struct SelectedGame {
  fs::path Dir;
  std::unique_ptr<GameSession> Session;

  explicit SelectedGame(const Case& c) {
    Dir = fs::temp_directory_path() / ("cashpress-mechanic-" + std::to_string(::getpid()) + "-" + c.Name);
    fs::remove_all(Dir);
    fs::create_directories(Dir / "assets");
    fs::copy(fs::path(CASHPRESS_SOURCE_ASSETS) / "levels", Dir / "assets" / "levels", fs::copy_options::recursive);
    std::ofstream(Dir / "assets" / "scene.json") << SceneJson(c);
    engine::KeyValueStore::Instance().Open((Dir / "prefs.sqlite3").string());
    GameSession::Options o;
    o.AssetsDir = (Dir / "assets").string();
    o.ShowLoadingScene = false;
    Session = std::make_unique<GameSession>(o);
  }
  ~SelectedGame() {
    Session.reset();
    engine::KeyValueStore::Instance().Close();
    fs::remove_all(Dir);
  }
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) Session->Frame(FRAME);
  }
  engine::UIEventSystem& Ui() { return Session->ActiveScene()->GetSystem<engine::UIEventSystem>(); }
  // A finger down and up again at one spot of the screen's middle.
  void Tap() {
    const glm::vec2 at = Ui().ScreenSize() * glm::vec2(0.5f, 0.45f);
    Ui().SimulateDrag(at, at, 1);
  }
};

class MechanicSelection : public ::testing::TestWithParam<Case> {};

TEST_P(MechanicSelection, PlaysALevelWithTheMechanicChosenInTheSceneFile) {
  const Case& c = GetParam();
  SelectedGame game(c);
  ASSERT_TRUE(game.Session->Start());
  EXPECT_TRUE(game.Session->SettingsProblems().empty());
  game.Run(0.5f);
  GameManager* gm = game.Session->Game();
  ASSERT_NE(gm, nullptr);
  ASSERT_EQ(static_cast<int>(gm->GameOptions->GameMechanic), c.Mechanic);
  Player* player = gm->PlayerManager->CurrentPlayer;
  ASSERT_FALSE(player->CanMoveForward);
  std::vector<float> pressed;
  engine::Subscription link = gm->OnTargetPressed.Subscribe([&](float v) { pressed.push_back(v); });

  auto* tapOnTime = dynamic_cast<TapOnTime*>(gm->GameOptions->Mechanics.at(2));
  ASSERT_NE(tapOnTime, nullptr);
  const bool timing = c.Mechanic == 2;
  // Only the chosen tap-on-time kind exists, and it was initialised.
  EXPECT_EQ(tapOnTime->CurrentTapOnTimeController() != nullptr, timing && c.Type == 1);
  EXPECT_EQ(tapOnTime->CurrentTarget() != nullptr, timing && c.Type == 0);
  if (tapOnTime->CurrentTapOnTimeController()) {
    EXPECT_TRUE(tapOnTime->CurrentTapOnTimeController()->IsInitialized());
  }
  if (tapOnTime->CurrentTarget()) {
    EXPECT_TRUE(tapOnTime->CurrentTarget()->IsInitialized());
  }

  if (c.Mechanic == 0) {
    // Swipe to play: the button itself does not react, a swipe on the menu starts the run.
    EXPECT_FALSE(game.Ui().Click("MainMenu/ButtonPlay").Ok());
    EXPECT_FALSE(player->CanMoveForward);
    const glm::vec2 size = game.Ui().ScreenSize();
    ASSERT_TRUE(game.Ui().SimulateDrag(size * glm::vec2(0.5f, 0.4f), size * glm::vec2(0.5f, 0.6f), 6));
  } else {
    const auto click = game.Ui().Click("MainMenu/ButtonPlay");
    ASSERT_TRUE(click.Ok()) << click.Reason;
  }
  EXPECT_TRUE(player->CanMoveForward);

  if (c.Countdown) {
    EXPECT_FALSE(gm->InputManager->Interactable);
    EXPECT_TRUE(gm->GameOptions->CountdownController->IsCounting());
    EXPECT_TRUE(game.Ui().IsVisible("CountdownCanvas/CountdownText"));
    game.Tap();
    game.Run(2.5f);
    EXPECT_FALSE(gm->InputManager->Interactable) << "input waits for the countdown";
    game.Run(0.8f);
  } else {
    EXPECT_EQ(gm->GameOptions->CountdownController->IsCounting(), false);
  }
  EXPECT_TRUE(gm->InputManager->Interactable);
  EXPECT_TRUE(pressed.empty()) << "no tap scores before input is taken";

  game.Run(2.0f);  // a target takes its first tap two seconds into the game
  game.Tap();
  game.Run(0.2f);
  game.Tap();  // too soon after the first for the bar and the target
  game.Run(2.1f);
  game.Tap();
  if (timing) {
    EXPECT_EQ(pressed.size(), 2u);
    for (float v : pressed) EXPECT_TRUE(v >= 0.0f && v <= 4.0f) << v;
  } else {
    EXPECT_TRUE(pressed.empty());
  }

  for (int frame = 0; frame < 180 * 60 && game.Session->LevelsCompleted() == 0; ++frame) game.Session->Frame(FRAME);
  EXPECT_EQ(game.Session->LevelsCompleted(), 1)
      << "z " << player->GetNode()->Position().z << " fwd " << player->CanMoveForward << " end " << player->LevelEnd
      << " ms " << player->IsOnMilestone() << " mg " << player->MiniGameActive << " ts "
      << game.Session->ActiveScene()->GetTime().TimeScale;
}

INSTANTIATE_TEST_SUITE_P(EveryMechanic, MechanicSelection,
                         ::testing::Values(Case{"Swipe", 0, false, 1, 1}, Case{"TapWithCountdown", 1, true, 1, 1},
                                           Case{"TapOnTimeBar", 2, true, 1, 1},
                                           Case{"TapOnTimeStandingBar", 2, false, 1, 0},
                                           Case{"TapOnTimeTarget", 2, false, 0, 1}, Case{"Other", 3, false, 1, 1}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.Name); });

}  // namespace
