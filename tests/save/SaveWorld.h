#pragma once
// The game for the save tests: a store file and a data folder of its own
// (tests/support/TestGame.h), and the game scene as the app builds and starts
// it. Start() again throws the scene away and builds it anew on the same
// store, the way a second launch would.
#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "config/RemoteConfigManager.h"
#include "core/GameManager.h"
#include "level/LevelManager.h"
#include "platform/core/Scene.h"
#include "platform/storage/KeyValueStore.h"
#include "progression/IncrementalManager.h"
#include "runner/Player.h"
#include "save/JsonConverter.h"
#include "save/PlayerManager.h"
#include "services/CustomEventManager.h"
#include "tests/support/TestGame.h"

// Collects the error lines logged while it lives.
class ErrorLog {
 public:
  ErrorLog() : mSink(std::make_shared<Sink>()) { spdlog::default_logger()->sinks().push_back(mSink); }
  ~ErrorLog() {
    auto& sinks = spdlog::default_logger()->sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), mSink), sinks.end());
  }
  ErrorLog(const ErrorLog&) = delete;
  ErrorLog& operator=(const ErrorLog&) = delete;

  const std::vector<std::string>& Lines() const { return mSink->Lines; }
  bool Contains(const std::string& part) const {
    return std::any_of(Lines().begin(), Lines().end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
  }
  std::string All() const {
    std::string out;
    for (const std::string& l : Lines()) out += l + "\n";
    return out;
  }

 private:
  struct Sink final : spdlog::sinks::base_sink<std::mutex> {
    std::vector<std::string> Lines;
    void sink_it_(const spdlog::details::log_msg& msg) override {
      if (msg.level >= spdlog::level::err) Lines.emplace_back(msg.payload.data(), msg.payload.size());
    }
    void flush_() override {}
  };
  std::shared_ptr<Sink> mSink;
};

// The game scene as the app builds it (tests/support/TestGame.h), with no
// level, started as the app starts it; startingUpgrades, when given, replace
// the scene's upgrade definitions before the start-up reads them.
struct SaveGame {
 private:
  testsupport::TestGame mGame;

 public:
  engine::Scene Scene{GameScene::GAME_SCENE_NAME};
  GameManager* Gm = nullptr;
  RemoteConfigManager* Config = nullptr;
  CustomEventManager* Events = nullptr;
  JsonConverter* Json = nullptr;
  IncrementalManager* Incrementals = nullptr;
  PlayerManager* Players = nullptr;
  LevelManager* Levels = nullptr;
  Player* Runner = nullptr;

  explicit SaveGame(const UpgradeDefinitions* startingUpgrades = nullptr) {
    mGame.Options.Levels = std::vector<LevelFile>{};
    mGame.Options.PoolSizes = {{ObjectTypes::Money, 20}, {ObjectTypes::SpawnMoneyParticle, 5}};
    if (startingUpgrades)
      mGame.Options.BeforeStartup = [startingUpgrades](testsupport::TestGame& g) {
        g.Gm->JsonConverter->StartingUpgrades = *startingUpgrades;
      };
    mGame.Load();
    Gm = mGame.LaunchIn(Scene);
    Config = Gm->RemoteConfigManager;
    Events = Gm->CustomEventManager;
    Json = Gm->JsonConverter;
    Incrementals = Gm->IncrementalManager;
    Players = Gm->PlayerManager;
    Levels = Gm->LevelManager;
    Runner = Players->CurrentPlayer;
  }
};

class SaveWorld {
 public:
  SaveWorld() = default;
  ~SaveWorld() { Game.reset(); }
  SaveWorld(const SaveWorld&) = delete;
  SaveWorld& operator=(const SaveWorld&) = delete;

  static engine::KeyValueStore& Store() { return engine::KeyValueStore::Instance(); }

  // Launches the game (again) on the same store.
  SaveGame& Start(const UpgradeDefinitions* startingUpgrades = nullptr) {
    Game.reset();
    Game = std::make_unique<SaveGame>(startingUpgrades);
    return *Game;
  }

  std::string StoredRecord() const { return Store().GetString("PlayerData", ""); }

  // The files the converter wrote for damaged texts.
  std::vector<std::filesystem::path> DamagedFiles() const {
    std::vector<std::filesystem::path> out;
    for (const auto& e : std::filesystem::directory_iterator(Dir))
      if (e.path().filename().string().rfind(JsonConverter::DAMAGED_FILE_PREFIX, 0) == 0) out.push_back(e.path());
    return out;
  }

  static std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  testsupport::DataFolder Folder{"save"};
  std::filesystem::path& Dir = Folder.Dir;
  std::unique_ptr<SaveGame> Game;
};
