#pragma once
// The whole game scene as the app builds it, with the panels laid out and the
// start-up run, on a key-value store file of its own and a recording speaker.
// Options (the mechanic, remote values, probe panels) are set before start-up.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "platform/analytics/AnalyticsSink.h"
#include "platform/audio/RecordingAudioOutput.h"
#include "platform/config/RemoteConfigStore.h"
#include "platform/core/Scene.h"
#include "platform/review/ReviewManager.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIEventSystem.h"
#include "platform/ui/UIGroup.h"
#include "scene/GameScene.h"
#include "ui/PanelBuilder.h"
#include "ui/UIManager.h"
#include "ui/UIPanel.h"

class PanelGame : public ::testing::Test {
 protected:
  static constexpr float FRAME = 1.0f / 60.0f;

  void SetUp() override {
    namespace fs = std::filesystem;
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    mStorePath =
        (fs::temp_directory_path() / ("cashpress-panels-" + std::to_string(::getpid()) + "-" + test + ".db")).string();
    RemoveStoreFiles();
    ASSERT_TRUE(engine::KeyValueStore::Instance().Open(mStorePath));
    engine::RemoteConfigStore::Instance().Clear();
    engine::AnalyticsSink::Instance().Clear();
    engine::AudioOutput::Install(&Output);
    engine::ReviewManager::ForcedRequestError = engine::ReviewErrorCode::NoError;
    engine::ReviewManager::ForcedLaunchError = engine::ReviewErrorCode::NoError;
    std::vector<std::string> problems;
    Settings = SceneSettings::Load(std::string(CASHPRESS_SOURCE_ASSETS) + "/scene.json", &problems);
    Content = GameScene::LoadContent(CASHPRESS_SOURCE_ASSETS, problems);
    ASSERT_TRUE(problems.empty()) << problems.front();
  }

  void TearDown() override {
    Scene.reset();
    engine::AudioOutput::Install(nullptr);
    engine::RemoteConfigStore::Instance().Clear();
    engine::ReviewManager::ForcedRequestError = engine::ReviewErrorCode::NoError;
    engine::ReviewManager::ForcedLaunchError = engine::ReviewErrorCode::NoError;
    engine::KeyValueStore::Instance().Close();
    RemoveStoreFiles();
  }

  // Builds the scene and runs the start-up; beforeStartup may swap panels or wire probes.
  void Start(GameMechanics mechanic, const std::function<void()>& beforeStartup = {}) {
    Settings.GameOptions.GameMechanic = mechanic;
    Scene = std::make_unique<engine::Scene>("scnGame");
    Gm = GameScene::Build(*Scene, Settings, Content);
    Ui = Gm->UIManager;
    PanelBuilder::Build(*Scene, *Ui);
    if (beforeStartup) beforeStartup();
    Gm->Awake();
    Events = &Scene->GetSystem<engine::UIEventSystem>();
    Events->SetScreenSize({1080.0f, 1920.0f});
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

  SceneSettings Settings;
  GameScene::Content Content;
  std::unique_ptr<engine::Scene> Scene;
  GameManager* Gm = nullptr;
  UIManager* Ui = nullptr;
  engine::UIEventSystem* Events = nullptr;
  engine::RecordingAudioOutput Output;

 private:
  void RemoveStoreFiles() {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(mStorePath + suffix, ec);
  }
  std::string mStorePath;
};
