#pragma once
// The game scene for the machine, as the app builds and starts it
// (tests/support/TestGame.h) but with no level: the runner with its machine,
// collector and pipe, the managers they reach, a platform under the track, and
// stand-ins for the level objects that the machine touches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "config/RemoteConfigManager.h"
#include "core/GameManager.h"
#include "core/LAYERS.h"
#include "core/PoolManager.h"
#include "machine/BankrollObject.h"
#include "machine/Collector.h"
#include "machine/IBankrollStackArea.h"
#include "machine/IGateLine.h"
#include "machine/ILevelEndStampGate.h"
#include "machine/IMachineInteractable.h"
#include "machine/IStampableGate.h"
#include "machine/LengthPart.h"
#include "machine/Machine.h"
#include "machine/MoneyObject.h"
#include "machine/PipeObject.h"
#include "machine/SpawnParts.h"
#include "machine/WidthPart.h"
#include "minigame/Milestone.h"
#include "platform/config/RemoteConfigStore.h"
#include "platform/core/Scene.h"
#include "platform/haptics/Haptics.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/storage/KeyValueStore.h"
#include "runner/Player.h"
#include "save/JsonConverter.h"
#include "save/PlayerManager.h"
#include "scene/templates/machine/MachineTemplates.h"
#include "services/VibrationsManager.h"
#include "tests/support/TestGame.h"

namespace machinetest {

constexpr float FRAME = 1.0f / 60.0f;

// A gate as the stamp and the machine's volume see it.
struct FakeGate : engine::Component, IStampableGate {
  GateType Type = GateType::Length;
  bool CanInteract = false;
  int Paid = 0;     // sum of the effects of UpdateValue calls
  int Updates = 0;  // UpdateValue calls
  std::vector<int> Punches;
  int Passes = 0;
  GateType GetGateType() const override { return Type; }
  bool GetCanInteract() const override { return CanInteract; }
  void UpdateValue(int effect, int /*endValue*/) override {
    Paid += effect;
    ++Updates;
  }
  void PunchAnim(int lineIndex) override { Punches.push_back(lineIndex); }
  void Interacted() override { ++Passes; }
};

struct FakeLevelEndGate : engine::Component, ILevelEndStampGate {
  int Health = 0;
  int Passed = 0;
  int Hit = 0;
  std::vector<int> Punches;
  void UpdateHealth(int amount) override { Health += amount; }
  void PunchAnim(int lineIndex) override { Punches.push_back(lineIndex); }
  void OnPassed() override { ++Passed; }
  void OnInteract() override { ++Hit; }
};

struct FakeLine : engine::Component, IGateLine {
  int Order = 0;
  int GetOrder() const override { return Order; }
};

struct FakePickup : engine::Component, IMachineInteractable {
  int Touches = 0;
  void OnInteract() override { ++Touches; }
};

// A milestone whose stacking bookkeeping records what the bundles call.
struct StackMilestone : Milestone {
  int Stacked = 0;
  std::vector<BankrollObject*> Stacks;
  void UpdateStackCoin(int amount) override { Stacked += amount; }
  void AddBankrollObject(BankrollObject* stack) override {
    if (std::find(Stacks.begin(), Stacks.end(), stack) == Stacks.end()) Stacks.push_back(stack);
  }
  void RemoveBankrollObject(BankrollObject* stack) override { std::erase(Stacks, stack); }
};

class MachineTest : public ::testing::Test {
 public:
  void SetUp() override {
    ASSERT_TRUE(Folder.Ok());
    // The game scene as the app builds it, with no level: the tests lay out
    // what the machine meets. Fewer start-up copies keep the fixture quick;
    // pools grow on demand anyway.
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
    Runner = Players->CurrentPlayer;
    Parts = {Runner->Machine, Runner->Collector, Runner->PipeObject, Runner->Pipe};
    Platform = AddBox("Platform", LAYERS::PLATFORM, {0.0f, -0.25f, 40.0f}, {9.2f, 0.5f, 120.0f}, false);
  }

  // The game's start-up; call after setting remote values.
  void Start() { Game.Startup(); }

  template <typename T>
  T* Child(const char* name) {
    return Scene.CreateNode(name, Gm->GetNode())->template AddComponent<T>();
  }

  engine::PhysicsWorld& World() { return Scene.GetSystem<engine::PhysicsWorld>(); }
  Machine& M() { return *Parts.Machine; }
  PlayerData& Data() { return Json->PlayerData; }
  LengthPart* Row(int order) { return M().LengthParts[static_cast<std::size_t>(order - 1)]; }

  engine::Node* AddBox(const std::string& name, int layer, const glm::vec3& position, const glm::vec3& size,
                       bool trigger, engine::Node* parent = nullptr) {
    engine::Node* n = Scene.CreateNode(name, parent);
    n->SetLayer(layer);
    n->SetPosition(position);
    auto* box = n->AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(trigger);
    box->SetSize(size);
    return n;
  }

  void Run(float seconds) {
    const int frames = static_cast<int>(std::lround(seconds / FRAME));
    for (int i = 0; i < frames; ++i) Scene.Tick(FRAME);
  }
  void Frame() { Scene.Tick(FRAME); }

  // The runner's place (the machine rides 1 above it, the collector 9 behind).
  void PlaceRunner(float x, float z) { Runner->GetNode()->SetPosition({x, 0.0f, z}); }

  // Banknotes out of the pool, in creation order.
  std::vector<MoneyObject*> Banknotes() const {
    std::vector<MoneyObject*> out;
    Scene.ForEachComponent([&out](engine::Component& c) {
      if (auto* m = dynamic_cast<MoneyObject*>(&c); m && m->IsActive) out.push_back(m);
    });
    return out;
  }
  int BanknoteSum() const {
    int sum = 0;
    for (const MoneyObject* m : Banknotes()) sum += m->Value;
    return sum;
  }
  MoneyObject* BanknoteNear(float x, float z) const {
    for (MoneyObject* m : Banknotes()) {
      const glm::vec3 p = m->GetNode()->Position();
      if (std::fabs(p.x - x) < 0.05f && std::fabs(p.z - z) < 0.05f) return m;
    }
    return nullptr;
  }
  template <typename T>
  int OutOfPool() const {
    int n = 0;
    Scene.ForEachComponent([&n](engine::Component& c) {
      if (auto* p = dynamic_cast<T*>(&c); p && p->IsActive && typeid(*p) == typeid(T)) ++n;
    });
    return n;
  }
  std::vector<int> Widths() {
    std::vector<int> out;
    for (int i = 1; i <= M().Length; ++i) out.push_back(Row(i)->Width);
    return out;
  }
  void SetPressCountLevel(int level) {
    Data().IncrementalData[static_cast<std::size_t>(IncrementalTypes::PressCount)].Level = level;
    M().SetStartMoney();
  }

  testsupport::DataFolder Folder{"machine"};
  testsupport::TestGame Game;
  engine::Scene Scene{GameScene::GAME_SCENE_NAME};
  GameManager* Gm = nullptr;
  RemoteConfigManager* Config = nullptr;
  JsonConverter* Json = nullptr;
  PoolManager* Pools = nullptr;
  VibrationsManager* Vibrations = nullptr;
  PlayerManager* Players = nullptr;
  Player* Runner = nullptr;
  MachineTemplates::PlayerParts Parts;
  engine::Node* Platform = nullptr;

};

}  // namespace machinetest
