#pragma once
// The whole game scene as the app builds it (tests/support/TestGame.h), with
// the panels the app lays out and the start-up run, on a data folder of its
// own and a recording speaker. Options (the mechanic, remote values, probe
// panels) are set before start-up.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "platform/core/Scene.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIEventSystem.h"
#include "platform/ui/UIGroup.h"
#include "tests/support/TestGame.h"
#include "ui/UIManager.h"
#include "ui/UIPanel.h"

class PanelGame : public ::testing::Test {
 protected:
  static constexpr float FRAME = testsupport::FRAME;

  void SetUp() override {
    ASSERT_TRUE(Folder.Ok());
    ASSERT_TRUE(Game.Load()) << Game.Problems.front();
  }

  void TearDown() override { Scene.reset(); }

  // Builds the scene and runs the start-up; beforeStartup may swap panels or wire probes.
  void Start(GameMechanics mechanic, const std::function<void()>& beforeStartup = {}) {
    Settings.GameOptions.GameMechanic = mechanic;
    Game.Options.BeforeStartup = [this, beforeStartup](testsupport::TestGame& g) {
      Gm = g.Gm;
      Ui = Gm->UIManager;
      if (beforeStartup) beforeStartup();
    };
    Game.Launch();
    Events = Game.Events;
    Run(FRAME);
  }

  void Run(float seconds) {
    const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
    for (int i = 0; i < frames; ++i) Scene->Tick(FRAME);
  }

  UIPanel* Panel(Panels p) const { return Ui->UIPanels[static_cast<std::size_t>(p)]; }
  bool Shown(Panels p) const { return Panel(p)->IsShown(); }
  std::vector<Panels> ShownPanels() const {
    std::vector<Panels> out;
    for (int i = 0; i < static_cast<int>(Panels::MAX); ++i)
      if (Shown(static_cast<Panels>(i))) out.push_back(static_cast<Panels>(i));
    return out;
  }
  engine::Node* Find(const char* path) const { return Events->Find(path); }

  // Puts a probe in a panel's place before start-up: a new node with a group, the
  // probe given by the test, in the registry.
  template <typename T>
  T* Replace(Panels p) {
    engine::Node* old = Panel(p)->GetNode();
    engine::Node* n = Scene->CreateNode(old->Name() + "Probe", old->Parent());
    n->AddComponent<engine::RectTransform>()->Stretch();
    n->AddComponent<engine::UIGroup>();
    T* probe = n->AddComponent<T>();
    Ui->UIPanels[static_cast<std::size_t>(p)] = probe;
    return probe;
  }

  testsupport::DataFolder Folder{"panels"};
  testsupport::TestGame Game;
  SceneSettings& Settings = Game.Settings;
  GameScene::Content& Content = Game.Content;
  std::unique_ptr<engine::Scene>& Scene = Game.Scene;
  engine::RecordingAudioOutput& Output = Folder.Output;
  GameManager* Gm = nullptr;
  UIManager* Ui = nullptr;
  engine::UIEventSystem* Events = nullptr;
};
