#pragma once
// A game scene for the milestones and the money gun: the GameManager with the
// managers they reach (remote configuration, the saved record, pools with the
// bundles and effects, ads for the rewarded effect, analytics, haptics, the
// player manager, the camera rig, input), the runner with its real machine,
// collector and pipe, a solid track, and one level whose milestones come from
// the milestone template. The scene is the game's as the app builds it
// (tests/support/TestGame.h), on a data folder of the test's own.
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
#include "tests/support/TestGame.h"

namespace minigametest {

constexpr float FRAME = 1.0f / 60.0f;

class MiniGameTest : public ::testing::Test {
 public:
  void SetUp() override {
    ASSERT_TRUE(Folder.Ok());
    // The game scene as the app builds it, with no level of its own: the test
    // adds one (AddLevel). Fewer start-up copies keep the fixture quick.
    Game.Options.Levels = std::vector<LevelFile>{};
    Game.Options.PoolSizes = {{ObjectTypes::Money, 150}, {ObjectTypes::SpawnMoneyParticle, 40}};
    Game.Options.Startup = false;
    ASSERT_TRUE(Game.Load()) << Game.Problems.front();
    Gm = Game.LaunchIn(Scene);
    Config = Gm->RemoteConfigManager;
    Json = Gm->JsonConverter;
    Pools = Gm->PoolManager;
    Vibrations = Gm->VibrationsManager;
    Players = Gm->PlayerManager;
    Events = Gm->CustomEventManager;
    Cameras = Gm->CameraManager;
    Input = Gm->InputManager;
    Levels = Gm->LevelManager;
    Runner = Players->CurrentPlayer;
    Parts = {Runner->Machine, Runner->Collector, Runner->PipeObject, Runner->Pipe};
    Camera = Cameras->VirtualCamera;

    // The track: solid, below the runner and the stacking areas.
    engine::Node* track = Scene.CreateNode("Track");
    track->SetLayer(LAYERS::PLATFORM);
    track->SetPosition({0.0f, -0.45f, 60.0f});
    auto* box = track->AddComponent<engine::BoxCollider>();
    box->SetSize({9.2f, 0.5f, 200.0f});
    box->SetIsTrigger(false);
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
    return out;
  }

  // The game's start-up, then the level joins the scene's list and is set up
  // and activated as the level manager does it.
  void Start() {
    Game.Startup();
    if (TheLevel) {
      Levels->Levels.push_back(TheLevel);
      Levels->ActivatedLevelNumber = 0;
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

  testsupport::DataFolder Folder{"minigame"};
  testsupport::TestGame Game;
  engine::Scene Scene{GameScene::GAME_SCENE_NAME};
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

};

}  // namespace minigametest
