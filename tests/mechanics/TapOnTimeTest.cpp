// The tap-on-time mechanic inside the game's scene: it makes the chosen bar or
// target once, routes each tap (not each frame of a held touch) to it, and a
// second set-up or a deactivation leaves nothing behind.
#include <gtest/gtest.h>

#include <vector>

#include "core/GameManager.h"
#include "core/GameOptions.h"
#include "core/enums/Panels.h"
#include "minigame/TapOnTime.h"
#include "minigame/TapOnTimeController.h"
#include "minigame/Target.h"
#include "platform/core/Scene.h"
#include "runner/InputManager.h"
#include "scene/GameScene.h"
#include "scene/SceneSettings.h"
#include "tests/support/TestGame.h"
#include "ui/UIManager.h"
#include "ui/UIPanel.h"

namespace {

// The game scene as the app builds and starts it (tests/support/TestGame.h),
// with no level and the tap-on-time mechanic of the given type.
struct TapOnTimeGame {
  testsupport::DataFolder Folder{"tap-on-time"};
  testsupport::TestGame Game;
  engine::Scene Scene{GameScene::GAME_SCENE_NAME};
  GameManager* Gm = nullptr;
  TapOnTime* Mechanic = nullptr;
  std::vector<float> Pressed;
  engine::Subscription Link;

  explicit TapOnTimeGame(TapOnTimeTypes type) {
    Game.Options.Levels = std::vector<LevelFile>{};
    Game.Options.EditSettings = [type](SceneSettings& settings) {
      settings.GameOptions.GameMechanic = GameMechanics::TapOnTime;
      settings.TapOnTime.Type = type;
      settings.TapOnTime.TargetPosition = {1.0f, 2.0f, 30.0f};
    };
    Gm = Game.LaunchIn(Scene);
    Mechanic = dynamic_cast<TapOnTime*>(Gm->GameOptions->Mechanics.at(2));
    Link = Gm->OnTargetPressed.Subscribe([this](float v) { Pressed.push_back(v); });
  }
  int Count(bool (*match)(const engine::Component&)) const {
    int n = 0;
    Scene.ForEachComponent([&](engine::Component& c) {
      if (match(c)) ++n;
    });
    return n;
  }
  int Bars() const {
    return Count([](const engine::Component& c) { return dynamic_cast<const TapOnTimeController*>(&c) != nullptr; });
  }
  int Targets() const {
    return Count([](const engine::Component& c) { return dynamic_cast<const Target*>(&c) != nullptr; });
  }
  void Frame() {
    Scene.Tick(1.0f / 60.0f);
    Scene.FlushDestroyed();
  }
};

TEST(TapOnTime, TheBarSitsOnTheHudAndEachTapReachesItOnce) {
  TapOnTimeGame g(TapOnTimeTypes::Type2D);
  ASSERT_NE(g.Mechanic, nullptr);
  TapOnTimeController* bar = g.Mechanic->CurrentTapOnTimeController();
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->IsInitialized());
  const engine::Node* hud = g.Gm->UIManager->GetPanel(Panels::Hud)->GetNode();
  EXPECT_TRUE(bar->GetNode()->Parent() == hud) << "made under the HUD panel";
  EXPECT_EQ(g.Targets(), 0);

  g.Gm->CountdownFinished();
  InputManager* input = g.Gm->InputManager;
  // A touch held over several frames is one tap.
  for (int i = 0; i < 4; ++i) input->OnTouchMove.Raise({10.0f, 10.0f, 0.0f});
  input->OnTouchEnd.Raise({10.0f, 10.0f, 0.0f});
  EXPECT_EQ(g.Pressed, std::vector<float>{4.0f});
  for (int i = 0; i < 70; ++i) g.Frame();
  // A touch that began and ended between two frames is a tap too.
  input->OnTouchEnd.Raise({10.0f, 10.0f, 0.0f});
  EXPECT_EQ(g.Pressed.size(), 2u);
}

TEST(TapOnTime, SettingUpAgainOrSwitchingTheTypeLeavesOneCopyAndDeactivatingLeavesNone) {
  TapOnTimeGame g(TapOnTimeTypes::Type2D);
  // Again while the HUD is hidden, as between runs.
  g.Mechanic->InitializeCustomOptions();
  g.Frame();
  ASSERT_NE(g.Mechanic->CurrentTapOnTimeController(), nullptr);
  EXPECT_EQ(g.Bars(), 1);

  g.Mechanic->Type = TapOnTimeTypes::Type3D;
  g.Mechanic->InitializeCustomOptions();
  g.Frame();
  EXPECT_EQ(g.Bars(), 0);
  EXPECT_EQ(g.Targets(), 1);
  Target* target = g.Mechanic->CurrentTarget();
  ASSERT_NE(target, nullptr);
  EXPECT_TRUE(target->IsInitialized());
  EXPECT_EQ(target->GetNode()->Position(), glm::vec3(1.0f, 2.0f, 30.0f));
  EXPECT_EQ(target->GetNode()->Rotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));

  g.Gm->CountdownFinished();
  for (int i = 0; i < 130; ++i) g.Frame();  // a target first fires two seconds in
  g.Gm->InputManager->OnTouchEnd.Raise({0.0f, 0.0f, 0.0f});
  EXPECT_EQ(g.Pressed, std::vector<float>{target->Multiplier()});

  g.Mechanic->Deactivate();
  g.Frame();
  EXPECT_EQ(g.Targets(), 0);
  EXPECT_EQ(g.Mechanic->CurrentTarget(), nullptr);
  for (int i = 0; i < 130; ++i) g.Frame();
  g.Gm->InputManager->OnTouchEnd.Raise({0.0f, 0.0f, 0.0f});
  EXPECT_EQ(g.Pressed.size(), 1u) << "taps no longer go anywhere";
}

}  // namespace
