#pragma once
// The whole game scene as the app builds it, started on a key-value store file
// of its own, for the tester tools: the creative panel and the debug console.
// Remote values are set before Start; Restart builds the scene anew on the same
// store, as the next start of the app would.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "platform/analytics/AnalyticsSink.h"
#include "platform/audio/RecordingAudioOutput.h"
#include "platform/config/RemoteConfigStore.h"
#include "platform/core/Scene.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/UIEventSystem.h"
#include "scene/GameScene.h"
#include "tools/DebugConsole.h"
#include "ui/CreativePanel.h"
#include "ui/UIManager.h"

class ToolsGame : public ::testing::Test {
 protected:
  static constexpr float FRAME = 1.0f / 60.0f;

  void SetUp() override {
    namespace fs = std::filesystem;
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    mStorePath =
        (fs::temp_directory_path() / ("cashpress-tools-" + std::to_string(::getpid()) + "-" + test + ".db")).string();
    RemoveStoreFiles();
    ASSERT_TRUE(engine::KeyValueStore::Instance().Open(mStorePath));
    engine::RemoteConfigStore::Instance().Clear();
    engine::AnalyticsSink::Instance().Clear();
    engine::AudioOutput::Install(&Output);
    DebugConsole::Instance().Stop();
    std::vector<std::string> problems;
    Settings = SceneSettings::Load(std::string(CASHPRESS_SOURCE_ASSETS) + "/scene.json", &problems);
    Content = GameScene::LoadContent(CASHPRESS_SOURCE_ASSETS, problems);
    ASSERT_TRUE(problems.empty()) << problems.front();
  }

  void TearDown() override {
    Scene.reset();
    DebugConsole::Instance().Stop();
    engine::AudioOutput::Install(nullptr);
    engine::RemoteConfigStore::Instance().Clear();
    engine::KeyValueStore::Instance().Close();
    RemoveStoreFiles();
  }

  void Start() {
    Scene.reset();  // the previous run goes first, as when the app closes
    Scene = std::make_unique<engine::Scene>("scnGame");
    Gm = GameScene::Build(*Scene, Settings, Content);
    Gm->Awake();
    Events = &Scene->GetSystem<engine::UIEventSystem>();
    Events->SetScreenSize({1080.0f, 1920.0f});
    Run(FRAME);
  }

  void Run(float seconds) {
    const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
    for (int i = 0; i < frames; ++i) Scene->Tick(FRAME);
  }

  static void SetRemote(const char* key, const char* value) { engine::RemoteConfigStore::Instance().Set(key, value); }

  CreativePanel* Creative() const { return Gm->UIManager->GetPanel<CreativePanel>(Panels::CreativePanel); }
  bool Shown(Panels p) const { return Gm->UIManager->GetPanel(p)->IsShown(); }

  // A click as a finger gives it; fails the test when the control cannot be clicked.
  void Click(engine::Component* control) {
    ASSERT_NE(control, nullptr);
    const engine::UIClickResult r = Events->Click(control->GetNode());
    ASSERT_TRUE(r.Ok()) << control->GetNode()->Name() << ": " << r.Reason;
    Run(FRAME);
  }

  SceneSettings Settings;
  GameScene::Content Content;
  std::unique_ptr<engine::Scene> Scene;
  GameManager* Gm = nullptr;
  engine::UIEventSystem* Events = nullptr;
  engine::RecordingAudioOutput Output;

 private:
  void RemoveStoreFiles() {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(mStorePath + suffix, ec);
  }
  std::string mStorePath;
};
