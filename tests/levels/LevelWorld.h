#pragma once
// A small game for the level tests: a store file and a data folder of its own,
// and a scene with the GameManager and the managers the level manager talks to,
// wired by hand and initialised in the start-up order. The scene's levels are
// bare ones whose furniture counts what the level does to it, each with every
// spawn point and a level-end point. Restart() throws the scene away and
// builds it again on the same store, the way a second launch would.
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
  engine::Scene Scene{"scnGame"};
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

  // levelCount bare levels; beforeLevels runs once the saved record is loaded,
  // before the level manager's start-up (to set the record up).
  LevelGame(int levelCount, const std::function<void(LevelGame&)>& beforeLevels) {
    engine::Node* root = Scene.CreateNode("GameManager");
    Gm = root->AddComponent<GameManager>();
    Gm->AdsManager = Kivra::Ads::AdsManager::Instance(&Scene);
    Gm->FirebaseManager = FirebaseManager::Instance(&Scene);
    Gm->RemoteConfigManager = Config = Child<RemoteConfigManager>(root, "RemoteConfigManager");
    Gm->CustomEventManager = Events = Child<CustomEventManager>(root, "CustomEventManager");
    Gm->JsonConverter = Json = Child<JsonConverter>(root, "JsonConverter");
    Gm->PoolManager = Pool = Child<PoolManager>(root, "PoolManager");
    Gm->IncrementalManager = Incrementals = Child<IncrementalManager>(root, "IncrementalManager");
    Gm->PlayerManager = Players = Child<PlayerManager>(root, "PlayerManager");
    Runner = Scene.CreateNode("Player")->AddComponent<Player>();
    Players->CurrentPlayer = Runner;
    Gm->PathManager = Paths = Child<PathManager>(root, "PathManager");
    Gm->LevelManager = Levels = Child<LevelManager>(root, "LevelManager");
    LevelTemplates::Apply(Paths, Levels, Pool);

    engine::Node* levelsRoot = Scene.CreateNode("Levels");
    for (int i = 0; i < levelCount; ++i) {
      engine::Node* n = Scene.CreateNode("Level_" + std::to_string(i + 1), levelsRoot);
      auto* level = n->AddComponent<Level>();
      Gates.push_back(Scene.CreateNode("Gate", n)->AddComponent<CountingGate>());
      Stops.push_back(Scene.CreateNode("Milestone", n)->AddComponent<Milestone>());
      engine::Node* platform = Scene.CreateNode("Platform", n);
      platform->SetPosition({1.0f, 0.0f, 20.0f});
      Movers.push_back(platform->AddComponent<MovingPlatform>());
      level->CollectablePipeSpawnTransform = Point(n, "PipeSpawn", {2.0f, 0.0f, 10.0f});
      level->CollectableKeySpawnTransform = Point(n, "KeySpawn", {-2.0f, 0.0f, 10.0f});
      level->DoublePressGateSpawnTransform = Point(n, "DoublePressSpawn", {0.0f, 0.0f, 5.0f});
      level->LevelEndTransform = Point(n, "LevelEndTransform", {0.0f, 0.0f, 100.0f + static_cast<float>(i)});
      n->SetActive(false);
      Levels->Levels.push_back(level);
    }

    FirebaseManager* firebase = Gm->FirebaseManager;
    firebase->Initialize(Gm);
    for (CustomBehaviour* m :
         std::initializer_list<CustomBehaviour*>{Config, Gm->AdsManager, Events, Json, Pool, Incrementals, Players})
      m->Initialize(Gm);
    if (beforeLevels) beforeLevels(*this);
    Paths->Initialize(Gm);
    Levels->Initialize(Gm);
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
  template <typename T>
  T* Child(engine::Node* parent, const char* name) {
    return Scene.CreateNode(name, parent)->AddComponent<T>();
  }
  engine::Node* Point(engine::Node* parent, const char* name, const glm::vec3& at) {
    engine::Node* n = Scene.CreateNode(name, parent);
    n->SetPosition(at);
    return n;
  }
};

// The store, data folder and remote values of one test; every launch of the
// game in it uses the same store.
class LevelWorld {
 public:
  LevelWorld() {
    static std::atomic<int> counter{0};
    Dir = std::filesystem::temp_directory_path() /
          ("cashpress-levels-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(Dir);
    std::filesystem::create_directories(Dir);
    Store().Open((Dir / "prefs.sqlite3").string());
    JsonConverter::SetDataFolder(Dir.string());
    engine::RemoteConfigStore::Instance().Clear();
    engine::AnalyticsSink::Instance().Clear();
  }
  ~LevelWorld() {
    Game.reset();
    Store().Close();
    JsonConverter::SetDataFolder("");
    engine::RemoteConfigStore::Instance().Clear();
    std::error_code ec;
    std::filesystem::remove_all(Dir, ec);
  }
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

  std::filesystem::path Dir;
  std::unique_ptr<LevelGame> Game;
};

}  // namespace leveltest
