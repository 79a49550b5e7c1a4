#pragma once
// The whole game scene as the app builds it (tests/support/TestGame.h),
// started on a data folder of its own, for the tester tools: the creative
// panel and the debug console. Remote values are set before Start; Start again
// builds the scene anew on the same store, as the next start of the app would.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/GameManager.h"
#include "platform/core/Scene.h"
#include "platform/ui/UIEventSystem.h"
#include "tests/support/TestGame.h"
#include "tools/DebugConsole.h"
#include "ui/CreativePanel.h"
#include "ui/UIManager.h"

class ToolsGame : public ::testing::Test {
 protected:
  static constexpr float FRAME = testsupport::FRAME;

  void SetUp() override {
    ASSERT_TRUE(Folder.Ok());
    DebugConsole::Instance().Stop();
    ASSERT_TRUE(Game.Load()) << Game.Problems.front();
  }

  void TearDown() override {
    Scene.reset();
    DebugConsole::Instance().Stop();
  }

  void Start() {
    Gm = Game.Launch();
    Events = Game.Events;
    Run(FRAME);
  }

  void Run(float seconds) {
    const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
    for (int i = 0; i < frames; ++i) Scene->Tick(FRAME);
  }

  static void SetRemote(const char* key, const char* value) { testsupport::DataFolder::SetRemote(key, value); }

  CreativePanel* Creative() const { return Gm->UIManager->GetPanel<CreativePanel>(Panels::CreativePanel); }
  bool Shown(Panels p) const { return Gm->UIManager->GetPanel(p)->IsShown(); }

  // A click as a finger gives it; fails the test when the control cannot be clicked.
  void Click(engine::Component* control) {
    ASSERT_NE(control, nullptr);
    const engine::UIClickResult r = Events->Click(control->GetNode());
    ASSERT_TRUE(r.Ok()) << control->GetNode()->Name() << ": " << r.Reason;
    Run(FRAME);
  }

  testsupport::DataFolder Folder{"tools"};
  testsupport::TestGame Game;
  SceneSettings& Settings = Game.Settings;
  GameScene::Content& Content = Game.Content;
  std::unique_ptr<engine::Scene>& Scene = Game.Scene;
  engine::RecordingAudioOutput& Output = Folder.Output;
  GameManager* Gm = nullptr;
  engine::UIEventSystem* Events = nullptr;
};
