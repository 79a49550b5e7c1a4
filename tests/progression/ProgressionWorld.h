#pragma once
// The game for the progression tests: a store file, data folder and remote
// values of its own, and the game scene as the app builds it
// (tests/support/TestGame.h) with no level, started as the app starts it. The
// runner carries the real machine, so purchases and the double press act on
// what the player sees.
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
#include "tests/support/TestGame.h"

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
 private:
  testsupport::TestGame mGame;

 public:
  engine::Scene Scene{GameScene::GAME_SCENE_NAME};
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

  // The game scene as the app builds it, with no level, started in the
  // start-up order. Few start-up copies keep the fixture quick; pools grow on
  // demand anyway.
  ProgressionGame() {
    testsupport::TestGame& g = mGame;
    g.Options.Levels = std::vector<LevelFile>{};
    g.Options.PoolSizes = {{ObjectTypes::Money, 20}, {ObjectTypes::SpawnMoneyParticle, 5}};
    g.Load();
    Gm = g.LaunchIn(Scene);
    Config = Gm->RemoteConfigManager;
    Ads = Gm->AdsManager;
    Events = Gm->CustomEventManager;
    Json = Gm->JsonConverter;
    Pools = Gm->PoolManager;
    Incrementals = Gm->IncrementalManager;
    Players = Gm->PlayerManager;
    Levels = Gm->LevelManager;
    Vibrations = Gm->VibrationsManager;
    Rewards = Gm->RewardManager;
    Boosters = Gm->BoosterManager;
    Runner = Players->CurrentPlayer;
    TheMachine = Runner->Machine;
  }

  void Run(float seconds) {
    const int frames = static_cast<int>(std::lround(seconds / FRAME));
    for (int i = 0; i < frames; ++i) Scene.Tick(FRAME);
  }

  PlayerData& Data() { return Json->PlayerData; }
  BoosterBase* DoublePress() { return Boosters->GetBooster(BoosterTypes::DoublePress); }

};

class ProgressionTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(Folder.Ok()); }
  void TearDown() override { Game.reset(); }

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

  testsupport::DataFolder Folder{"progression"};
  std::filesystem::path& Dir = Folder.Dir;
  std::unique_ptr<ProgressionGame> Game;
};

}  // namespace progressiontest
