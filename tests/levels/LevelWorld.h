#pragma once
// The game for the level tests: a store file and a data folder of its own, and
// the game scene as the app builds and starts it (tests/support/TestGame.h),
// whose levels are bare ones: their furniture counts what the level does to
// it, each with every spawn point and a level-end point. Start() again throws
// the scene away and builds it anew on the same store, as a second launch would.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/RemoteConfigManager.h"
#include "core/GameManager.h"
#include "core/PoolManager.h"
#include "level/Interactable.h"
#include "level/Level.h"
#include "level/LevelEnd.h"
#include "level/LevelManager.h"
#include "level/MovingPlatform.h"
#include "minigame/Milestone.h"
#include "platform/analytics/AnalyticsSink.h"
#include "platform/config/RemoteConfigStore.h"
#include "platform/core/Scene.h"
#include "platform/storage/KeyValueStore.h"
#include "progression/IncrementalManager.h"
#include "runner/PathManager.h"
#include "runner/Player.h"
#include "save/JsonConverter.h"
#include "save/PlayerManager.h"
#include "scene/levels/LevelTemplates.h"
#include "services/AdsManager.h"
#include "services/CustomEventManager.h"
#include "services/FirebaseManager.h"
#include "tests/support/TestGame.h"

namespace leveltest {

constexpr float FRAME = 1.0f / 60.0f;

// A gate-like piece of furniture that counts what the level asks of it.
struct CountingGate : Interactable {
  int Inits = 0;
  int Activations = 0;
  int Deactivations = 0;
  int Resets = 0;
  int DoublePressOn = 0;
  int DoublePressOff = 0;
  void Initialize(GameManager* gm) override {
    Interactable::Initialize(gm);
    ++Inits;
  }
  void Activate() override { ++Activations; }
  void Deactivate() override { ++Deactivations; }
  void ResetForReUse() override { ++Resets; }
  void ActivateDoublePress() override { ++DoublePressOn; }
  void DeactivateDoublePress() override { ++DoublePressOff; }
};

struct LevelGame {
 private:
  testsupport::TestGame mGame;

 public:
  engine::Scene Scene{GameScene::GAME_SCENE_NAME};
  GameManager* Gm = nullptr;
  RemoteConfigManager* Config = nullptr;
  CustomEventManager* Events = nullptr;
  JsonConverter* Json = nullptr;
  PoolManager* Pool = nullptr;
  IncrementalManager* Incrementals = nullptr;
  PlayerManager* Players = nullptr;
  Player* Runner = nullptr;
  PathManager* Paths = nullptr;
  LevelManager* Levels = nullptr;
  std::vector<CountingGate*> Gates;     // one per level
  std::vector<Milestone*> Stops;        // one per level
  std::vector<MovingPlatform*> Movers;  // one per level

  // levelCount bare levels. beforeLevels sets the saved record up and may
  // change the scene: a first launch on the store runs it and keeps the record
  // (as an earlier session would leave it), then the game is launched again
  // and it runs once more before the start-up, for its changes to the scene.
  LevelGame(int levelCount, const std::function<void(LevelGame&)>& beforeLevels) {
    mGame.Options.Levels = std::vector<LevelFile>{};
    mGame.Options.PoolSizes = {{ObjectTypes::Money, 20}, {ObjectTypes::SpawnMoneyParticle, 5}};
    mGame.Load();
    if (beforeLevels) {
      engine::Scene first{GameScene::GAME_SCENE_NAME};
      mGame.Options.BeforeStartup = [&](testsupport::TestGame& g) { Bind(g.Gm, first, levelCount); };
      mGame.LaunchIn(first);
      beforeLevels(*this);
      Json->SavePlayerData();
      Gates.clear();
      Stops.clear();
      Movers.clear();
    }
    mGame.Options.BeforeStartup = [&](testsupport::TestGame& g) {
      Bind(g.Gm, Scene, levelCount);
      if (beforeLevels) beforeLevels(*this);
    };
    mGame.LaunchIn(Scene);
    mGame.Options.BeforeStartup = {};
  }

  Level* Active() const { return Levels->GetActivatedLevel(); }
  int ActiveIndex() const { return Levels->ActivatedLevelNumber; }
  PlayerData& Data() const { return Json->PlayerData; }

  // Sets the saved level number and goes back to the main menu, which activates it.
  void PlayLevel(int levelNumber) {
    Players->SetLevelData(levelNumber);
    Gm->ResetToMainMenu();
  }
  // The pooled objects of class T out of the pool.
  template <typename T>
  int Spawned() const {
    int n = 0;
    Scene.ForEachComponent([&n](engine::Component& c) {
      if (auto* t = dynamic_cast<T*>(&c)) n += t->IsActive ? 1 : 0;
    });
    return n;
  }
  template <typename T>
  int CountComponents() const {
    int n = 0;
    Scene.ForEachComponent([&n](engine::Component& c) { n += dynamic_cast<T*>(&c) != nullptr; });
    return n;
  }
  void Run(float seconds) {
    const int frames = static_cast<int>(seconds / FRAME + 0.5f);
    for (int i = 0; i < frames; ++i) Scene.Tick(FRAME);
  }

 private:
  // Takes the managers of the built scene and puts levelCount bare levels in
  // the level manager's list.
  void Bind(GameManager* gm, engine::Scene& scene, int levelCount) {
    Gm = gm;
    Config = Gm->RemoteConfigManager;
    Events = Gm->CustomEventManager;
    Json = Gm->JsonConverter;
    Pool = Gm->PoolManager;
    Incrementals = Gm->IncrementalManager;
    Players = Gm->PlayerManager;
    Runner = Players->CurrentPlayer;
    Paths = Gm->PathManager;
    Levels = Gm->LevelManager;
    engine::Node* levelsRoot = scene.CreateNode("Levels");
    for (int i = 0; i < levelCount; ++i) {
      engine::Node* n = scene.CreateNode("Level_" + std::to_string(i + 1), levelsRoot);
      auto* level = n->AddComponent<Level>();
      Gates.push_back(scene.CreateNode("Gate", n)->AddComponent<CountingGate>());
      Stops.push_back(scene.CreateNode("Milestone", n)->AddComponent<Milestone>());
      engine::Node* platform = scene.CreateNode("Platform", n);
      platform->SetPosition({1.0f, 0.0f, 20.0f});
      Movers.push_back(platform->AddComponent<MovingPlatform>());
      level->CollectablePipeSpawnTransform = Point(scene, n, "PipeSpawn", {2.0f, 0.0f, 10.0f});
      level->CollectableKeySpawnTransform = Point(scene, n, "KeySpawn", {-2.0f, 0.0f, 10.0f});
      level->DoublePressGateSpawnTransform = Point(scene, n, "DoublePressSpawn", {0.0f, 0.0f, 5.0f});
      level->LevelEndTransform = Point(scene, n, "LevelEndTransform", {0.0f, 0.0f, 100.0f + static_cast<float>(i)});
      n->SetActive(false);
      Levels->Levels.push_back(level);
    }
  }
  static engine::Node* Point(engine::Scene& scene, engine::Node* parent, const char* name, const glm::vec3& at) {
    engine::Node* n = scene.CreateNode(name, parent);
    n->SetPosition(at);
    return n;
  }
};

// The data folder and remote values of one test; every launch of the game in
// it uses the same store.
class LevelWorld {
 public:
  LevelWorld() = default;
  ~LevelWorld() { Game.reset(); }
  LevelWorld(const LevelWorld&) = delete;
  LevelWorld& operator=(const LevelWorld&) = delete;

  static engine::KeyValueStore& Store() { return engine::KeyValueStore::Instance(); }
  static void SetRemote(const char* key, const char* value) { engine::RemoteConfigStore::Instance().Set(key, value); }

  // Launches the game (again) on the same store.
  LevelGame& Start(int levelCount = 21, const std::function<void(LevelGame&)>& beforeLevels = {}) {
    Game.reset();
    Game = std::make_unique<LevelGame>(levelCount, beforeLevels);
    return *Game;
  }

  testsupport::DataFolder Folder{"levels"};
  std::filesystem::path& Dir = Folder.Dir;
  std::unique_ptr<LevelGame> Game;
};

}  // namespace leveltest
