// The autoplaying game killed outright (SIGKILL, no chance to tidy up) at random
// moments and started again on the same data folder: every time, the saved
// record loads as it is (nothing damaged, nothing kept aside), and the level
// number never falls below what was completed before the kill.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>

#include "core/Constants.h"
#include "platform/core/Scene.h"
#include "platform/storage/KeyValueStore.h"
#include "save/JsonConverter.h"
#include "support/Cli.h"

namespace fs = std::filesystem;

namespace {

// Starts the game headless with the autopilot on dataDir; its output goes to a file.
pid_t StartGame(const fs::path& dataDir, const std::string& levels) {
  const std::string out = (dataDir.parent_path() / "game-output.txt").string();
  const pid_t pid = fork();
  if (pid == 0) {
    FILE* f = std::fopen(out.c_str(), "ab");
    if (f) {
      dup2(fileno(f), STDOUT_FILENO);
      dup2(fileno(f), STDERR_FILENO);
    }
    execl(CASHPRESS_BINARY, CASHPRESS_BINARY, "--headless", "--autoplay", "--levels", levels.c_str(), "--data-dir",
          dataDir.c_str(), "--log-level", "warn", static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

// The highest level the game told analytics it finished. The event is sent after
// the level number is saved, so a finished level shows here only once it is stored.
int HighestLevelUp(const fs::path& dataDir) {
  std::ifstream in(dataDir / "analytics.jsonl");
  int highest = 0;
  for (std::string line; std::getline(in, line);) {
    const auto j = nlohmann::json::parse(line, nullptr, false);  // the last line may be cut off by the kill
    if (!j.is_object() || j.value("event", "") != "level_up" || j.value("service", "") != "Firebase") continue;
    const auto& params = j["params"];
    if (params.is_object() && params.contains("level") && params["level"].is_number_integer())
      highest = std::max(highest, params["level"].get<int>());
  }
  return highest;
}

struct LoadedRecord {
  bool Loaded = false;
  bool Damaged = false;
  int LevelNumber = 0;
};

// Loads the record the way the game does at start-up, through the real loader.
LoadedRecord LoadRecord(const fs::path& dataDir) {
  LoadedRecord r;
  engine::KeyValueStore& store = engine::KeyValueStore::Instance();
  if (!store.Open((dataDir / "prefs.sqlite3").string())) return r;
  const bool stored = store.HasKey(Constants::PLAYER_DATA);
  {
    engine::Scene scene("scnGame");
    auto* json = scene.CreateNode("JsonConverter")->AddComponent<JsonConverter>();
    json->Initialize(nullptr);
    r.Loaded = stored;
    r.Damaged = !json->DamagedBackupKey().empty();
    r.LevelNumber = json->PlayerData.LevelNumber;
  }
  store.Close();
  return r;
}

}  // namespace

TEST(CrashSafety, KilledAtRandomMomentsTheSavedRecordAlwaysLoadsAndNeverLosesALevel) {
  const fs::path dir = cli::TempDir("crash");
  const fs::path data = dir / "data";
  fs::create_directories(data);
  std::mt19937 rng(20261223);
  // Kills come between a moment after start-up and a few levels in.
  std::uniform_int_distribution<int> delayMs(150, 2500);
  constexpr int KILLS = 6;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);

  int lastLevel = 1;
  int kills = 0;
  for (; kills < KILLS && std::chrono::steady_clock::now() < deadline; ++kills) {
    const pid_t pid = StartGame(data, "1000");
    ASSERT_GT(pid, 0);
    const int ms = delayMs(rng);
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    int status = 0;
    // A game that ended by itself before the kill is a fault of its own.
    ASSERT_EQ(waitpid(pid, &status, WNOHANG), 0) << "the game exited before the kill at " << ms << " ms";
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status));

    const int completed = HighestLevelUp(data);
    const LoadedRecord record = LoadRecord(data);
    SCOPED_TRACE("kill " + std::to_string(kills + 1) + " after " + std::to_string(ms) + " ms");
    if (completed > 0) {
      ASSERT_TRUE(record.Loaded) << "levels were finished but no record is stored";
    }
    EXPECT_FALSE(record.Damaged) << "the record stored at the kill did not load as it was";
    EXPECT_GT(record.LevelNumber, completed) << "level " << completed << " was finished before the kill";
    EXPECT_GE(record.LevelNumber, lastLevel) << "the level number went back";
    lastLevel = std::max(lastLevel, record.LevelNumber);
  }
  EXPECT_GE(kills, 3) << "too few kills fitted in the time";
  RecordProperty("kills", kills);
  RecordProperty("levels_saved_before_the_last_kill", lastLevel - 1);

  // Started once more and left alone, the game goes on from the saved level.
  const cli::Result r = cli::Run("--headless --autoplay --levels 1 --log-level warn --data-dir " + data.string());
  ASSERT_EQ(r.Status, 0) << r.Output;
  const LoadedRecord after = LoadRecord(data);
  EXPECT_FALSE(after.Damaged);
  EXPECT_EQ(after.LevelNumber, lastLevel + 1);
  fs::remove_all(dir);
}
