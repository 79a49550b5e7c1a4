#pragma once
// The game for the services tests: a data folder and store of its own with an
// open event file (tests/support/TestGame.h), and the game scene as the app
// builds and starts it, with no level (the level manager's number is set by the
// test). Start() again throws the scene away and builds it anew on the same
// store, as a second launch would.
#include <gtest/gtest.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "config/RemoteConfigManager.h"
#include "core/GameManager.h"
#include "level/LevelManager.h"
#include "platform/ads/LocalAdNetwork.h"
#include "platform/ads/ScreenMetrics.h"
#include "platform/analytics/AnalyticsSink.h"
#include "platform/config/RemoteConfigStore.h"
#include "platform/core/Scene.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/UIEventSystem.h"
#include "save/JsonConverter.h"
#include "save/PlayerManager.h"
#include "services/AdsManager.h"
#include "services/CustomEventManager.h"
#include "services/FacebookEventManager.h"
#include "services/FirebaseManager.h"
#include "tests/support/TestGame.h"

// Every line logged while it lives, at warning level and above.
class LogLines {
 public:
  LogLines() : mSink(std::make_shared<Sink>()) {
    mSink->set_level(spdlog::level::trace);
    spdlog::default_logger()->sinks().push_back(mSink);
    mOldLevel = spdlog::default_logger()->level();
    spdlog::default_logger()->set_level(spdlog::level::trace);
  }
  ~LogLines() {
    auto& sinks = spdlog::default_logger()->sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), mSink), sinks.end());
    spdlog::default_logger()->set_level(mOldLevel);
  }
  LogLines(const LogLines&) = delete;
  LogLines& operator=(const LogLines&) = delete;

  bool Contains(const std::string& part, spdlog::level::level_enum atLeast = spdlog::level::trace) const {
    std::lock_guard lock(mSink->Mutex);
    return std::any_of(mSink->Lines.begin(), mSink->Lines.end(),
                       [&](const auto& l) { return l.first >= atLeast && l.second.find(part) != std::string::npos; });
  }
  std::string All() const {
    std::lock_guard lock(mSink->Mutex);
    std::string out;
    for (const auto& l : mSink->Lines) out += l.second + "\n";
    return out;
  }

 private:
  struct Sink final : spdlog::sinks::base_sink<std::mutex> {
    std::mutex Mutex;
    std::vector<std::pair<spdlog::level::level_enum, std::string>> Lines;
    void sink_it_(const spdlog::details::log_msg& msg) override {
      std::lock_guard lock(Mutex);
      Lines.emplace_back(msg.level, std::string(msg.payload.data(), msg.payload.size()));
    }
    void flush_() override {}
  };
  std::shared_ptr<Sink> mSink;
  spdlog::level::level_enum mOldLevel;
};

// The game scene as the app builds it (tests/support/TestGame.h), with no
// level, started as the app starts it.
struct ServicesGame {
 private:
  testsupport::TestGame mGame;

 public:
  engine::Scene Scene{GameScene::GAME_SCENE_NAME};
  GameManager* Gm = nullptr;
  RemoteConfigManager* Config = nullptr;
  LevelManager* Levels = nullptr;
  CustomEventManager* Events = nullptr;
  FacebookEventManager* Facebook = nullptr;
  Kivra::Ads::AdsManager* Ads = nullptr;
  FirebaseManager* Firebase = nullptr;

  ServicesGame() {
    mGame.Options.Levels = std::vector<LevelFile>{};
    mGame.Options.PoolSizes = {{ObjectTypes::Money, 20}, {ObjectTypes::SpawnMoneyParticle, 5}};
    mGame.Load();
    Gm = mGame.LaunchIn(Scene);
    Config = Gm->RemoteConfigManager;
    Events = Gm->CustomEventManager;
    Levels = Gm->LevelManager;  // only its level number is read here; the test sets it
    Facebook = Gm->FacebookEventManager;
    Ads = Gm->AdsManager;
    Firebase = Gm->FirebaseManager;
  }

  engine::LocalAdNetwork& Network() { return Scene.GetSystem<engine::LocalAdNetwork>(); }
  engine::UIEventSystem& UI() { return Scene.GetSystem<engine::UIEventSystem>(); }
  engine::Time& Time() { return Scene.GetTime(); }

  // Whole frames of 1/60 s.
  void Run(double seconds) {
    const int frames = static_cast<int>(seconds * 60.0 + 0.5);
    for (int i = 0; i < frames; ++i) Scene.Tick(1.0f / 60.0f);
  }
  // Frames until pred holds (true) or maxSeconds pass (false).
  bool RunUntil(const std::function<bool()>& pred, double maxSeconds = 30.0) {
    const int frames = static_cast<int>(maxSeconds * 60.0 + 0.5);
    for (int i = 0; i < frames; ++i) {
      if (pred()) return true;
      Scene.Tick(1.0f / 60.0f);
    }
    return pred();
  }
  // Until the network has both full-screen formats loaded.
  bool RunUntilAdsReady() {
    return RunUntil([&] { return Network().IsInterstitialReady() && Network().IsRewardedVideoAvailable(); });
  }

};

class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Folder.Ok());
    ASSERT_TRUE(Folder.OpenEventFile());
  }
  void TearDown() override { Game.reset(); }

  // Launches the game (again) on the same store.
  ServicesGame& Start() {
    Game.reset();
    Game = std::make_unique<ServicesGame>();
    return *Game;
  }
  // Ends the running game, as quitting does.
  void Quit() { Game.reset(); }

  static engine::KeyValueStore& Store() { return engine::KeyValueStore::Instance(); }
  static engine::AnalyticsSink& Sink() { return engine::AnalyticsSink::Instance(); }
  static engine::RemoteConfigStore& Settings() { return engine::RemoteConfigStore::Instance(); }
  std::filesystem::path EventFile() const { return Folder.EventFile(); }

  // The event file's lines, parsed.
  std::vector<nlohmann::ordered_json> EventLines() const {
    std::vector<nlohmann::ordered_json> out;
    std::ifstream in(EventFile());
    std::string line;
    while (std::getline(in, line))
      if (!line.empty()) out.push_back(nlohmann::ordered_json::parse(line));
    return out;
  }
  // Lines of one service and event, in order.
  std::vector<nlohmann::ordered_json> EventLines(const std::string& service, const std::string& event) const {
    std::vector<nlohmann::ordered_json> out;
    for (auto& j : EventLines())
      if (j["service"] == service && j["event"] == event) out.push_back(j);
    return out;
  }
  static std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  testsupport::DataFolder Folder{"services"};
  std::filesystem::path& Dir = Folder.Dir;
  std::unique_ptr<ServicesGame> Game;
};
