#pragma once
// A small game for the save tests: a store file and a data folder of its own,
// and a scene with the GameManager and the managers the progress service talks
// to, initialised in the start-up order. Restart() throws the scene away and
// builds it again on the same store, the way a second launch would.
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

struct SaveGame {
  engine::Scene Scene{"scnGame"};
  GameManager* Gm = nullptr;
  RemoteConfigManager* Config = nullptr;
  CustomEventManager* Events = nullptr;
  JsonConverter* Json = nullptr;
  IncrementalManager* Incrementals = nullptr;
  PlayerManager* Players = nullptr;
  LevelManager* Levels = nullptr;
  Player* Runner = nullptr;

  explicit SaveGame(const UpgradeDefinitions* startingUpgrades = nullptr) {
    engine::Node* root = Scene.CreateNode("GameManager");
    Gm = root->AddComponent<GameManager>();
    Gm->RemoteConfigManager = Config = Child<RemoteConfigManager>(root, "RemoteConfigManager");
    Gm->CustomEventManager = Events = Child<CustomEventManager>(root, "CustomEventManager");
    Gm->JsonConverter = Json = Child<JsonConverter>(root, "JsonConverter");
    if (startingUpgrades) Json->StartingUpgrades = *startingUpgrades;
    Gm->IncrementalManager = Incrementals = Child<IncrementalManager>(root, "IncrementalManager");
    Gm->PlayerManager = Players = Child<PlayerManager>(root, "PlayerManager");
    Gm->LevelManager = Levels = Child<LevelManager>(root, "LevelManager");
    Runner = Child<Player>(Players->GetNode(), "Player");
    Players->CurrentPlayer = Runner;
    // The managers of the start-up order that these tests need, in that order.
    for (CustomBehaviour* m :
         std::initializer_list<CustomBehaviour*>{Config, Events, Json, Incrementals, Players, Levels})
      m->Initialize(Gm);
  }

 private:
  template <typename T>
  T* Child(engine::Node* parent, const char* name) {
    return Scene.CreateNode(name, parent)->AddComponent<T>();
  }
};

class SaveWorld {
 public:
  SaveWorld() {
    static std::atomic<int> counter{0};
    Dir = std::filesystem::temp_directory_path() /
          ("cashpress-save-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(Dir);
    std::filesystem::create_directories(Dir);
    Store().Open((Dir / "prefs.sqlite3").string());
    JsonConverter::SetDataFolder(Dir.string());
  }
  ~SaveWorld() {
    Game.reset();
    Store().Close();
    JsonConverter::SetDataFolder("");
    std::error_code ec;
    std::filesystem::remove_all(Dir, ec);
  }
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

  std::filesystem::path Dir;
  std::unique_ptr<SaveGame> Game;
};
