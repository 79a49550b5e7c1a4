#pragma once
// A game scene for the milestones and the money gun: the GameManager with the
// managers they reach (remote configuration, the saved record, pools with the
// bundles and effects, ads for the rewarded effect, analytics, haptics, the
// player manager, the camera rig, input), the runner with its real machine,
// collector and pipe, a solid track, and one level whose milestones come from
// the milestone template. The store is a temp file of the test's own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "config/RemoteConfigManager.h"
#include "core/Constants.h"
#include "core/GameManager.h"
#include "core/LAYERS.h"
#include "core/PoolManager.h"
#include "core/Utilities.h"
#include "core/enums/RwdEffectType.h"
#include "level/Level.h"
#include "level/LevelManager.h"
#include "machine/BankrollObject.h"
#include "machine/Machine.h"
#include "minigame/Chest.h"
#include "minigame/Milestone.h"
#include "minigame/MiniGameDisplay.h"
#include "minigame/MoneyGun.h"
#include "minigame/Silo.h"
#include "minigame/TargetPlaceObject.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/config/RemoteConfigStore.h"
#include "platform/core/Scene.h"
#include "platform/haptics/Haptics.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/WorldText.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "runner/CameraManager.h"
#include "runner/InputManager.h"
#include "runner/Player.h"
#include "save/JsonConverter.h"
#include "save/PlayerManager.h"
#include "scene/templates/machine/MachineTemplates.h"
#include "scene/templates/minigame/MilestoneTemplates.h"
#include "services/AdsManager.h"
#include "services/CustomEventManager.h"
#include "services/VibrationsManager.h"

namespace minigametest {

constexpr float FRAME = 1.0f / 60.0f;

class MiniGameTest : public ::testing::Test {
 public:
  void SetUp() override {
    namespace fs = std::filesystem;
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(test.begin(), test.end(), '/', '_');
    mStorePath = (fs::temp_directory_path() / ("cashpress-minigame-" + std::to_string(::getpid()) + "-" + test + ".db"))
                     .string();
    RemoveStoreFiles();
    ASSERT_TRUE(engine::KeyValueStore::Instance().Open(mStorePath));
    engine::RemoteConfigStore::Instance().Clear();
    engine::Haptics::Instance().Clear();

    Gm = Scene.CreateNode("GameManager")->AddComponent<GameManager>();
    Config = Child<RemoteConfigManager>("RemoteConfigManager");
    Json = Child<JsonConverter>("JsonConverter");
    Pools = Child<PoolManager>("PoolManager");
    Vibrations = Child<VibrationsManager>("VibrationsManager");
    Players = Child<PlayerManager>("PlayerManager");
    Events = Child<CustomEventManager>("CustomEventManager");
    Cameras = Child<CameraManager>("CameraManager");
    Input = Child<InputManager>("InputManager");
    Levels = Child<LevelManager>("LevelManager");
    Gm->RemoteConfigManager = Config;
    Gm->JsonConverter = Json;
    Gm->PoolManager = Pools;
    Gm->VibrationsManager = Vibrations;
    Gm->PlayerManager = Players;
    Gm->CustomEventManager = Events;
    Gm->CameraManager = Cameras;
    Gm->InputManager = Input;
    Gm->LevelManager = Levels;
    Gm->AdsManager = Kivra::Ads::AdsManager::Instance(&Scene);

    Runner = Scene.CreateNode("Player")->AddComponent<Player>();
    Runner->SetGameManager(Gm);
    Players->CurrentPlayer = Runner;
    Parts = MachineTemplates::BuildPlayerParts(Scene, *Runner);
    MachineTemplates::FillPoolPrefabs(*Pools);
    Pools->PoolPrefabs[static_cast<std::size_t>(ObjectTypes::Money)].InitialPoolSize = 150;
    Pools->PoolPrefabs[static_cast<std::size_t>(ObjectTypes::SpawnMoneyParticle)].InitialPoolSize = 40;
    MachineTemplates::ConfigurePhysicsLayers(World());

    Camera = Scene.CreateNode("vcam")->AddComponent<engine::VirtualCamera>();
    Cameras->VirtualCamera = Camera;
    Cameras->CameraOptions = CameraManager::DefaultOptions();
    Cameras->SetTarget(Runner->GetNode());
    Runner->cam = Camera;
    Runner->temp = Scene.CreateNode("CameraTravelTarget");

    // The track: solid, below the runner and the stacking areas.
    engine::Node* track = Scene.CreateNode("Track");
    track->SetLayer(LAYERS::PLATFORM);
    track->SetPosition({0.0f, -0.45f, 60.0f});
    auto* box = track->AddComponent<engine::BoxCollider>();
    box->SetSize({9.2f, 0.5f, 200.0f});
    box->SetIsTrigger(false);
  }

  void TearDown() override {
    engine::RemoteConfigStore::Instance().Clear();
    engine::KeyValueStore::Instance().Close();
    RemoveStoreFiles();
  }

  static void SetRemote(const char* key, const char* value) { engine::RemoteConfigStore::Instance().Set(key, value); }

  // A level with one milestone per entry of zs, each from the template with the
  // given stacking area; added before Start().
  std::vector<Milestone*> AddLevel(const std::vector<float>& zs, const std::vector<std::vector<bool>>& areas) {
    engine::Node* node = Scene.CreateNode("Level_01");
    TheLevel = node->AddComponent<Level>();
    std::vector<Milestone*> out;
    for (float z : zs) {
      engine::Node* m = MilestoneTemplates::MakeMilestone(areas).Build(Scene, node);
      m->SetPosition({0.0f, 0.0f, z});
      out.push_back(m->GetComponent<Milestone>());
    }
    Levels->Levels.push_back(TheLevel);
    Levels->ActivatedLevelNumber = 0;
    return out;
  }

  // Start-up in the managers' order, then the level is set up and activated.
  void Start() {
    for (CustomBehaviour* m :
         std::initializer_list<CustomBehaviour*>{Config, Gm->AdsManager, Events, Json, Pools, Vibrations, Cameras})
      m->Initialize(Gm);
    Runner->Initialize(Gm);
    if (TheLevel) {
      TheLevel->Initialize(Gm);
      TheLevel->Activate();
    }
  }

  template <typename T>
  T* Child(const char* name) {
    return Scene.CreateNode(name, Gm->GetNode())->template AddComponent<T>();
  }

  engine::PhysicsWorld& World() { return Scene.GetSystem<engine::PhysicsWorld>(); }
  PlayerData& Data() { return Json->PlayerData; }

  void Run(float seconds) {
    const int frames = static_cast<int>(std::lround(seconds / FRAME));
    for (int i = 0; i < frames; ++i) Scene.Tick(FRAME);
  }
  // Ticks until done() or the time runs out; true when done() came true.
  template <typename F>
  bool RunUntil(F done, float maxSeconds) {
    const int frames = static_cast<int>(std::lround(maxSeconds / FRAME));
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      Scene.Tick(FRAME);
    }
    return done();
  }

  // Bundles out of the pool.
  std::vector<BankrollObject*> Bundles() const {
    std::vector<BankrollObject*> out;
    Scene.ForEachComponent([&out](engine::Component& c) {
      if (auto* b = dynamic_cast<BankrollObject*>(&c); b && b->IsActive) out.push_back(b);
    });
    return out;
  }

  engine::Scene Scene{"scnGame"};
  GameManager* Gm = nullptr;
  RemoteConfigManager* Config = nullptr;
  JsonConverter* Json = nullptr;
  PoolManager* Pools = nullptr;
  VibrationsManager* Vibrations = nullptr;
  PlayerManager* Players = nullptr;
  CustomEventManager* Events = nullptr;
  CameraManager* Cameras = nullptr;
  InputManager* Input = nullptr;
  LevelManager* Levels = nullptr;
  Level* TheLevel = nullptr;
  Player* Runner = nullptr;
  engine::VirtualCamera* Camera = nullptr;
  MachineTemplates::PlayerParts Parts;

 private:
  void RemoveStoreFiles() {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(mStorePath + suffix, ec);
  }
  std::string mStorePath;
};

}  // namespace minigametest
