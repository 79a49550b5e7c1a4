#pragma once
// The one way tests make the game. TestGame builds the game scene exactly as
// the app does (GameScene::Definition, which GameSession registers: the random
// source seeded, GameScene::Build, then GameManager::Awake on activation) and
// steps it as GameSession::Frame does. Options say what a test needs: the
// assets folder, edits of the scene values, the levels, the seed, whether the
// start-up runs, a step between building and start-up, the screen size.
// DataFolder gives a test the data folder and the process-wide state of a
// fresh install. The test worlds (…World, …Game, …Fixture) are built on these
// and keep only what is theirs.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/GameManager.h"
#include "core/PoolManager.h"
#include "core/enums/ObjectTypes.h"
#include "level/LevelManager.h"
#include "platform/ads/ScreenMetrics.h"
#include "platform/analytics/AnalyticsSink.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/RecordingAudioOutput.h"
#include "platform/config/RemoteConfigStore.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/haptics/Haptics.h"
#include "platform/review/ReviewManager.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIEventSystem.h"
#include "save/JsonConverter.h"
#include "save/PlayerManager.h"
#include "scene/GameScene.h"
#include "scene/SceneSettings.h"
#include "scene/levels/LevelFile.h"
#include "tools/SceneReload.h"

namespace testsupport {

constexpr float FRAME = 1.0f / 60.0f;

// A data folder of the test's own (the key-value store opened in it, the save
// converter pointed at it) and the process-wide state that outlives scenes set
// back to a fresh install: remote values, analytics, haptics, screen metrics,
// the review prompt's forced answers, and a recording speaker. Everything is
// put back and the folder removed when it goes.
class DataFolder {
 public:
  explicit DataFolder(const std::string& tag = "game") {
    static std::atomic<int> counter{0};
    Dir = std::filesystem::temp_directory_path() /
          ("cashpress-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::error_code ec;
    std::filesystem::remove_all(Dir, ec);
    std::filesystem::create_directories(Dir, ec);
    mOpened = engine::KeyValueStore::Instance().Open(StorePath());
    JsonConverter::SetDataFolder(Dir.string());
    ResetProcessState();
    engine::AudioOutput::Install(&Output);
  }
  ~DataFolder() {
    engine::AudioOutput::Install(nullptr);
    engine::AnalyticsSink::Instance().Close();
    ResetProcessState();
    engine::KeyValueStore::Instance().Close();
    JsonConverter::SetDataFolder("");
    std::error_code ec;
    std::filesystem::remove_all(Dir, ec);
  }
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;

  // False when the store could not be opened.
  bool Ok() const { return mOpened; }
  std::string StorePath() const { return (Dir / "prefs.sqlite3").string(); }
  // Closes and opens the store again, as a restarted process would.
  bool ReopenStore() {
    engine::KeyValueStore::Instance().Close();
    return mOpened = engine::KeyValueStore::Instance().Open(StorePath());
  }
  // The analytics sink also writes <folder>/analytics.jsonl, as the app's does.
  std::filesystem::path EventFile() const { return Dir / "analytics.jsonl"; }
  bool OpenEventFile() { return engine::AnalyticsSink::Instance().Open(EventFile().string()); }

  static void SetRemote(const std::string& key, const std::string& value) {
    engine::RemoteConfigStore::Instance().Set(key, value);
  }

  std::filesystem::path Dir;
  engine::RecordingAudioOutput Output;

 private:
  static void ResetProcessState() {
    engine::RemoteConfigStore::Instance().Clear();
    engine::AnalyticsSink::Instance().Clear();
    engine::Haptics::Instance().Clear();
    engine::ScreenMetrics::Current() = {};
    engine::ReviewManager::ForcedRequestError = engine::ReviewErrorCode::NoError;
    engine::ReviewManager::ForcedLaunchError = engine::ReviewErrorCode::NoError;
  }
  bool mOpened = false;
};

class TestGame;

// What a test needs of the game scene; the defaults are the app's.
struct GameOptions {
  // scene.json and levels/ come from here.
  std::string AssetsDir = CASHPRESS_SOURCE_ASSETS;
  // Changes to the scene values read from scene.json.
  std::function<void(SceneSettings&)> EditSettings;
  // Unset: the shipped levels. Set: exactly these level files (empty: no level).
  std::optional<std::vector<LevelFile>> Levels;
  // With the shipped levels, also load the remote values the publisher serves
  // this build (<assets>/remote_config.json, their level order), as the app's
  // main() does; a test's own values set after Load() win. Off by default: the
  // tests are written against the compiled-in defaults.
  bool ServedConfig = false;
  std::uint64_t Seed = engine::Random::DEFAULT_SEED;
  // Start-up copies per pooled object type; fewer keep a fixture quick (pools
  // grow on demand anyway).
  std::map<ObjectTypes, int> PoolSizes;
  // Runs after the scene is built and before its start-up (to put a probe in
  // place, to set a record up).
  std::function<void(TestGame&)> BeforeStartup;
  // False: the scene is built but GameManager::Awake is left to the test.
  bool Startup = true;
  // Set: once started, the game is put on this level as the testers' level
  // option does it (the saved level number set, back to the main menu, which
  // activates that level's own layout).
  std::optional<int> LevelNumber;
  // The running game's commit path (GameSession turns it on): a frame's saves go
  // out in one commit at its end and the analytics lines follow it. Off, every
  // write is its own commit and every line reaches the file at once, which is
  // what most tests read back.
  bool FrameCommits = false;
  // The screen the UI is laid out on; no window is ever opened. The headless
  // app's is the reference canvas.
  glm::vec2 ScreenSize{engine::Canvas::REFERENCE_WIDTH, engine::Canvas::REFERENCE_HEIGHT};
};

// The game scene of one launch. Launch() again throws the scene away first,
// as closing the app and starting it again would.
class TestGame {
 public:
  TestGame() = default;
  explicit TestGame(GameOptions options) : Options(std::move(options)) {}
  ~TestGame() {
    Scene.reset();
    if (mFrameCommits) {
      engine::KeyValueStore::Instance().SetFrameCommits(false);
      engine::AnalyticsSink::Instance().SetHoldLines(false);
    }
  }
  TestGame(const TestGame&) = delete;
  TestGame& operator=(const TestGame&) = delete;

  // Reads scene.json and the level files; false, with Problems, when one is broken.
  bool Load() {
    Problems.clear();
    Settings = SceneSettings::Load((std::filesystem::path(Options.AssetsDir) / "scene.json").string(), &Problems);
    std::vector<std::string> levelProblems;
    if (Options.Levels) {
      Content.Levels = *Options.Levels;
    } else {
      Content = GameScene::LoadContent(Options.AssetsDir, levelProblems);
      if (Options.ServedConfig)
        engine::RemoteConfigStore::Instance().LoadFile(
            (std::filesystem::path(Options.AssetsDir) / "remote_config.json").string(), false);
    }
    Problems.insert(Problems.end(), levelProblems.begin(), levelProblems.end());
    if (Options.EditSettings) Options.EditSettings(Settings);
    mLoaded = true;
    return Problems.empty();
  }

  // Builds the game scene and runs its start-up. Settings and Content may be
  // changed between Load() and Launch().
  GameManager* Launch() {
    Scene.reset();  // the previous run goes first, as when the app closes
    Scene = std::make_unique<engine::Scene>(GameScene::GAME_SCENE_NAME);
    return LaunchIn(*Scene);
  }
  // The same in a scene the test owns (a fixture member).
  GameManager* LaunchIn(engine::Scene& scene) {
    if (!mLoaded) Load();
    if (Options.FrameCommits && !mFrameCommits) {
      mFrameCommits = true;
      engine::KeyValueStore::Instance().SetFrameCommits(true);
      engine::AnalyticsSink::Instance().SetHoldLines(true);
    }
    mActive = &scene;
    Build(scene);
    if (Options.BeforeStartup) Options.BeforeStartup(*this);
    if (Options.Startup) Startup();
    return Gm;
  }

  // GameManager::Awake, as the scene's activation runs it (when Startup is off).
  void Startup() {
    if (mDefinition.Activate) mDefinition.Activate(*mActive);
    Events = &mActive->GetSystem<engine::UIEventSystem>();
    Events->SetScreenSize(Options.ScreenSize);
    if (Options.LevelNumber && Gm && Gm->PlayerManager) {
      Gm->PlayerManager->SetLevelData(*Options.LevelNumber);
      if (Gm->LevelManager) Gm->LevelManager->UpdateCurrentLevelPassedData(true);
      Gm->ResetToMainMenu();
    }
  }

  engine::Scene& Active() const { return *mActive; }

  // One frame of the app's loop: the scene ticks, then a reload asked for
  // during it builds the scene anew (the old one goes once the new one
  // stands), as GameSession::Frame does. Only a scene of its own is replaced.
  void Frame(float dt = FRAME) {
    mActive->Tick(dt);
    if (mActive == Scene.get() && SceneReload::Take(*Scene)) {
      auto next = std::make_unique<engine::Scene>(Scene->Name());
      Build(*next);
      Scene = std::move(next);
      mActive = Scene.get();
      if (Options.BeforeStartup) Options.BeforeStartup(*this);
      Startup();
    }
    engine::KeyValueStore::Instance().CommitFrame();
    engine::AnalyticsSink::Instance().FlushLines();
  }
  // Whole frames for the given time.
  void Run(float seconds) {
    const int frames = static_cast<int>(seconds / FRAME + 0.5f);
    for (int i = 0; i < frames; ++i) Frame();
  }
  // Frames until done() holds (true) or maxSeconds pass (false).
  bool RunUntil(const std::function<bool()>& done, float maxSeconds) {
    const int frames = static_cast<int>(maxSeconds / FRAME + 0.5f);
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }

  GameOptions Options;
  SceneSettings Settings;
  GameScene::Content Content;
  std::vector<std::string> Problems;
  std::unique_ptr<engine::Scene> Scene;
  GameManager* Gm = nullptr;
  engine::UIEventSystem* Events = nullptr;

 private:
  void Build(engine::Scene& scene) {
    mDefinition =
        GameScene::Definition(Settings, std::make_shared<const GameScene::Content>(Content), Options.Seed);
    mDefinition.Build(scene);
    Gm = GameScene::Find(scene);
    if (GameManager* gm = GameScene::Find(scene); gm && gm->PoolManager)
      for (const auto& [type, size] : Options.PoolSizes)
        gm->PoolManager->PoolPrefabs[static_cast<std::size_t>(type)].InitialPoolSize = size;
  }

  engine::SceneDefinition mDefinition;
  engine::Scene* mActive = nullptr;
  bool mFrameCommits = false;
  bool mLoaded = false;
};

// A level file with nothing on its track (pathSteps track pieces long).
inline LevelFile BareLevel(int number = 1, int pathSteps = 5) {
  LevelFile level;
  level.Number = number;
  level.FileName = "bare_level_" + std::to_string(number) + ".json";
  level.PathStepCount = pathSteps;
  return level;
}

}  // namespace testsupport
