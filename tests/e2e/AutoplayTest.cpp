// Whole autoplayed runs of the binary: levels completed through the real UI,
// what they leave in the saved record and the event file, and a second run
// that goes on from there.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "core/Constants.h"
#include "platform/storage/KeyValueStore.h"
#include "support/Cli.h"

namespace fs = std::filesystem;

namespace {

// The saved player record as the game left it in the data folder.
nlohmann::json SavedRecord(const fs::path& data) {
  engine::KeyValueStore store;
  if (!store.Open((data / "prefs.sqlite3").string())) return nlohmann::json();
  return nlohmann::json::parse(store.GetString(Constants::PLAYER_DATA), nullptr, false);
}

// The level numbers that an event of the event file carried, in order.
std::set<int> EventLevels(const fs::path& data, const std::string& event) {
  std::istringstream lines(cli::ReadText(data / "analytics.jsonl"));
  std::set<int> levels;
  for (std::string line; std::getline(lines, line);) {
    const auto e = nlohmann::json::parse(line, nullptr, false);
    if (e.is_object() && e.value("event", "") == event && e.contains("level") && e["level"].is_number_integer())
      levels.insert(e["level"].get<int>());
  }
  return levels;
}

cli::Result Autoplay(const fs::path& data, const fs::path& report, int levels, const std::string& extra = "") {
  return cli::Run("--headless --autoplay --seed 7 --levels " + std::to_string(levels) + " --data-dir " + data.string() +
                  " --report " + report.string() + " " + extra);
}

}  // namespace

TEST(Autoplay, ThreeLevelsFromAFreshFolderThenASecondRunGoesOn) {
  const fs::path dir = cli::TempDir("autoplay3");
  const fs::path data = dir / "data";

  const cli::Result first = Autoplay(data, dir / "first.json", 3);
  ASSERT_EQ(first.Status, 0) << first.Output;
  const nlohmann::json report = cli::ReadJson(dir / "first.json");
  ASSERT_TRUE(report.is_object()) << first.Output;
  EXPECT_EQ(report["levels_completed"], 3);
  EXPECT_EQ(report["level_number"], 4);
  ASSERT_EQ(report["levels"].size(), 3u);
  for (const auto& level : report["levels"]) {
    EXPECT_GT(level["reward"].get<int>(), 0) << level;
    EXPECT_GE(level["end_multiplier"].get<double>(), 1.0) << level;
  }
  // The levels' own frames are counted apart from the menus and rewards
  // around them, and each run's first frame apart from the others; the 99th
  // percentile is given to a hundredth of a millisecond.
  const auto levelFrames = report["level_frames"].get<std::int64_t>();
  EXPECT_GT(levelFrames, 3 * 600);  // three levels of more than ten seconds each
  EXPECT_LT(levelFrames, report["frames"].get<std::int64_t>());
  const double p99 = report["level_frame_p99_ms"].get<double>(), worst = report["level_frame_max_ms"].get<double>();
  EXPECT_GT(p99, 0.0);
  EXPECT_LE(p99, worst + 0.01);
  EXPECT_GT(report["run_first_frame_max_ms"].get<double>(), 0.0);
  EXPECT_GT(report["between_levels_frame_max_ms"].get<double>(), 0.0);  // three level ends and two menus

  const nlohmann::json saved = SavedRecord(data);
  ASSERT_TRUE(saved.is_object());
  EXPECT_EQ(saved["LevelNumber"], 4);
  EXPECT_GT(saved["CoinCount"].get<int>(), 0);
  EXPECT_EQ(EventLevels(data, "level_start"), (std::set<int>{1, 2, 3}));
  EXPECT_EQ(EventLevels(data, "level_complete"), (std::set<int>{1, 2, 3}));

  // The same folder again: the game starts at level 4 and plays it.
  const cli::Result second = Autoplay(data, dir / "second.json", 1);
  ASSERT_EQ(second.Status, 0) << second.Output;
  const nlohmann::json again = cli::ReadJson(dir / "second.json");
  EXPECT_EQ(again["levels_completed"], 1);
  EXPECT_EQ(again["level_number"], 5);
  ASSERT_EQ(again["levels"].size(), 1u);
  EXPECT_EQ(again["levels"][0]["level"], 4);
  EXPECT_EQ(SavedRecord(data)["LevelNumber"], 5);
  fs::remove_all(dir);
}

TEST(Autoplay, ALevelCompletesWithTheClaimMultiplierOff) {
  const fs::path dir = cli::TempDir("noclaim");
  const cli::Result r = Autoplay(dir / "data", dir / "r.json", 1, "--set IsClaimMultiplierOn=false");
  ASSERT_EQ(r.Status, 0) << r.Output;
  const nlohmann::json report = cli::ReadJson(dir / "r.json");
  EXPECT_EQ(report["levels_completed"], 1);
  EXPECT_EQ(report["level_number"], 2);
  EXPECT_GT(SavedRecord(dir / "data")["CoinCount"].get<int>(), 0);
  fs::remove_all(dir);
}

TEST(Autoplay, ASeedRepeatsTheRunExactly) {
  const fs::path dir = cli::TempDir("seed");
  ASSERT_EQ(Autoplay(dir / "a", dir / "a.json", 1).Status, 0);
  ASSERT_EQ(Autoplay(dir / "b", dir / "b.json", 1).Status, 0);
  nlohmann::json a = cli::ReadJson(dir / "a.json"), b = cli::ReadJson(dir / "b.json");
  for (const char* key : {"frames", "coins", "level_number", "levels", "analytics"}) EXPECT_EQ(a[key], b[key]) << key;
  fs::remove_all(dir);
}
