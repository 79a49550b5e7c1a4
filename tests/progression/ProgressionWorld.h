#pragma once
// A small game for the progression tests: a store file, data folder and
// remote values of its own, and a scene with the GameManager and the managers
// the upgrades, boosters and rewards talk to, wired by hand and initialised in
// the start-up order. The runner carries the real machine from its templates,
// so purchases and the double press act on what the player sees.
#include <gtest/gtest.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "config/RemoteConfigManager.h"
#include "core/GameManager.h"
#include "core/PoolManager.h"
#include "core/enums/ObjectTypes.h"
#include "level/LevelManager.h"
#include "machine/Machine.h"
#include "platform/analytics/AnalyticsSink.h"
#include "platform/config/RemoteConfigStore.h"
#include "platform/core/Scene.h"
#include "platform/haptics/Haptics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/storage/KeyValueStore.h"
#include "progression/BoosterBase.h"
#include "progression/BoosterManager.h"
#include "progression/IncrementalManager.h"
#include "progression/RewardManager.h"
#include "runner/Player.h"
#include "save/JsonConverter.h"
#include "save/PlayerManager.h"
#include "scene/templates/machine/MachineTemplates.h"
#include "services/AdsManager.h"
#include "services/CustomEventManager.h"
#include "services/VibrationsManager.h"

namespace progressiontest {

constexpr float FRAME = 1.0f / 60.0f;

// Error lines logged while it lives.
class ErrorLines {
 public:
  ErrorLines() : mSink(std::make_shared<Sink>()) { spdlog::default_logger()->sinks().push_back(mSink); }
  ~ErrorLines() {
    auto& sinks = spdlog::default_logger()->sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), mSink), sinks.end());
  }
  ErrorLines(const ErrorLines&) = delete;
  ErrorLines& operator=(const ErrorLines&) = delete;

  bool Contains(const std::string& part) const {
    std::lock_guard lock(mSink->Mutex);
    return std::any_of(mSink->Lines.begin(), mSink->Lines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
  }
  std::size_t Count() const {
    std::lock_guard lock(mSink->Mutex);
    return mSink->Lines.size();
  }

 private:
  struct Sink final : spdlog::sinks::base_sink<std::mutex> {
    std::mutex Mutex;
    std::vector<std::string> Lines;
    void sink_it_(const spdlog::details::log_msg& msg) override {
      std::lock_guard lock(Mutex);
      if (msg.level >= spdlog::level::err) Lines.emplace_back(msg.payload.data(), msg.payload.size());
    }
    void flush_() override {}
  };
  std::shared_ptr<Sink> mSink;
};

struct ProgressionGame {
  engine::Scene Scene{"scnGame"};
  GameManager* Gm = nullptr;
  RemoteConfigManager* Config = nullptr;
  Kivra::Ads::AdsManager* Ads = nullptr;
  CustomEventManager* Events = nullptr;
  JsonConverter* Json = nullptr;
  PoolManager* Pools = nullptr;
  IncrementalManager* Incrementals = nullptr;
  PlayerManager* Players = nullptr;
  LevelManager* Levels = nullptr;
  VibrationsManager* Vibrations = nullptr;
  RewardManager* Rewards = nullptr;
  BoosterManager* Boosters = nullptr;
  Player* Runner = nullptr;
  Machine* TheMachine = nullptr;

  ProgressionGame() {
    engine::Node* root = Scene.CreateNode("GameManager");
    Gm = root->AddComponent<GameManager>();
    Gm->RemoteConfigManager = Config = Child<RemoteConfigManager>(root, "RemoteConfigManager");
    Gm->AdsManager = Ads = Kivra::Ads::AdsManager::Instance(&Scene);
    Gm->CustomEventManager = Events = Child<CustomEventManager>(root, "CustomEventManager");
    Gm->JsonConverter = Json = Child<JsonConverter>(root, "JsonConverter");
    Gm->PoolManager = Pools = Child<PoolManager>(root, "PoolManager");
    Gm->IncrementalManager = Incrementals = Child<IncrementalManager>(root, "IncrementalManager");
    Gm->PlayerManager = Players = Child<PlayerManager>(root, "PlayerManager");
    Gm->LevelManager = Levels = Child<LevelManager>(root, "LevelManager");
    Gm->VibrationsManager = Vibrations = Child<VibrationsManager>(root, "VibrationsManager");
    Gm->RewardManager = Rewards = Child<RewardManager>(root, "RewardManager");
    Gm->BoosterManager = Boosters = Child<BoosterManager>(root, "BoosterManager");

    Runner = Scene.CreateNode("Player")->AddComponent<Player>();
    Players->CurrentPlayer = Runner;
    TheMachine = MachineTemplates::BuildPlayerParts(Scene, *Runner).Machine;
    MachineTemplates::FillPoolPrefabs(*Pools);
    // Few start-up copies keep the fixture quick; pools grow on demand anyway.
    Pools->PoolPrefabs[static_cast<std::size_t>(ObjectTypes::Money)].InitialPoolSize = 20;
    Pools->PoolPrefabs[static_cast<std::size_t>(ObjectTypes::SpawnMoneyParticle)].InitialPoolSize = 5;
    MachineTemplates::ConfigurePhysicsLayers(Scene.GetSystem<engine::PhysicsWorld>());

    for (CustomBehaviour* m : std::initializer_list<CustomBehaviour*>{Config, Ads, Events, Json, Pools, Incrementals,
                                                                      Players, Levels, Vibrations, Rewards, Boosters})
      m->Initialize(Gm);
  }

  void Run(float seconds) {
    const int frames = static_cast<int>(std::lround(seconds / FRAME));
    for (int i = 0; i < frames; ++i) Scene.Tick(FRAME);
  }

  PlayerData& Data() { return Json->PlayerData; }
  BoosterBase* DoublePress() { return Boosters->GetBooster(BoosterTypes::DoublePress); }

 private:
  template <typename T>
  T* Child(engine::Node* parent, const char* name) {
    return Scene.CreateNode(name, parent)->AddComponent<T>();
  }
};

class ProgressionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<int> counter{0};
    Dir = std::filesystem::temp_directory_path() /
          ("cashpress-progression-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(Dir);
    std::filesystem::create_directories(Dir);
    ASSERT_TRUE(Store().Open((Dir / "prefs.sqlite3").string()));
    JsonConverter::SetDataFolder(Dir.string());
    Settings().Clear();
    Sink().Clear();
    engine::Haptics::Instance().Clear();
  }

  void TearDown() override {
    Game.reset();
    Sink().Clear();
    Store().Close();
    Settings().Clear();
    JsonConverter::SetDataFolder("");
    std::error_code ec;
    std::filesystem::remove_all(Dir, ec);
  }

  // Launches the game (again) on the same store; set remote values first.
  ProgressionGame& Start() {
    Game.reset();
    Game = std::make_unique<ProgressionGame>();
    return *Game;
  }

  static engine::KeyValueStore& Store() { return engine::KeyValueStore::Instance(); }
  static engine::RemoteConfigStore& Settings() { return engine::RemoteConfigStore::Instance(); }
  static engine::AnalyticsSink& Sink() { return engine::AnalyticsSink::Instance(); }

  // The events of one name, in order.
  static std::vector<engine::AnalyticsEvent> EventsNamed(std::string_view name) {
    std::vector<engine::AnalyticsEvent> out;
    for (const engine::AnalyticsEvent& e : Sink().Events())
      if (e.Event == name) out.push_back(e);
    return out;
  }

  // A parameter of an event; a default value when the event has none of that name.
  static engine::AnalyticsValue Param(const engine::AnalyticsEvent& e, std::string_view key) {
    for (const engine::AnalyticsParam& p : e.Params)
      if (p.Key == key) return p.Value;
    return {};
  }

  std::filesystem::path Dir;
  std::unique_ptr<ProgressionGame> Game;
};

}  // namespace progressiontest
