// The binary as a user runs it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "support/Cli.h"

namespace fs = std::filesystem;

using cli::Result;
using cli::TempDir;
const auto RunCli = cli::Run;

TEST(CommandLine, HelpListsTheFlagsAndExitsZero) {
  const Result r = RunCli("--help");
  EXPECT_EQ(r.Status, 0);
  // EXPECT lets the loop go on, so one run reports every flag missing from the help.
  for (const char* flag : {"--headless", "--seconds", "--levels", "--data-dir", "--report", "--set", "--seed"})
    EXPECT_NE(r.Output.find(flag), std::string::npos) << flag;
}

// Each row pairs a faulty command line with the flag its message must name. Status 2 stands for a
// refused command line, unlike the 1 expected when a report cannot be written.
TEST(CommandLine, BadFlagsAndValuesExitTwoWithOneLineNamingThem) {
  struct Case {
    const char* Args;
    const char* Named;
  };
  const Case cases[] = {
      {"--bogus", "--bogus"},
      {"--headless --seconds abc", "--seconds"},
      {"--headless --seconds -3", "--seconds"},
      {"--headless --levels 0", "--levels"},
      {"--headless --set NOEQUALS", "--set"},
      {"--headless --config /nonexistent/cfg.json", "--config"},
      {"--headless --log-level loud", "--log-level"},
  };
  for (const Case& c : cases) {
    const Result r = RunCli(c.Args);
    EXPECT_EQ(r.Status, 2) << c.Args << "\n" << r.Output;
    EXPECT_NE(r.Output.find(c.Named), std::string::npos) << c.Args << "\n" << r.Output;
    // Exactly one newline: a usage text or a second message after the error would fail the row.
    EXPECT_EQ(std::count(r.Output.begin(), r.Output.end(), '\n'), 1) << c.Args << "\n" << r.Output;
  }
}

TEST(CommandLine, HeadlessRunWritesAReport) {
  const fs::path dir = TempDir("report");
  const fs::path report = dir / "r.json";
  // No --autoplay here, so the run ends by its simulated time.
  const Result r =
      RunCli("--headless --seconds 5 --data-dir " + (dir / "data").string() + " --report " + report.string());
  ASSERT_EQ(r.Status, 0) << r.Output;
  std::ifstream in(report);
  ASSERT_TRUE(in.good());
  // With exceptions turned off, malformed JSON gives a discarded value, which the is_object check
  // then rejects.
  const auto j = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(j.is_object());
  // 5 s at the default step of 1/60 s is 300 frames.
  EXPECT_EQ(j["frames"].get<int>(), 300);
  EXPECT_NEAR(j["simulated_seconds"].get<double>(), 5.0, 1e-6);
  EXPECT_TRUE(j["in_game_scene"].get<bool>());  // the loader handed over to the game scene
  EXPECT_TRUE(fs::exists(dir / "data" / "prefs.sqlite3"));
  EXPECT_TRUE(fs::exists(dir / "data" / "cashpress.log"));
  fs::remove_all(dir);
}

TEST(CommandLine, UnwritableReportIsAnError) {
  const fs::path dir = TempDir("noreport");
  // A path cannot pass through a regular file, so creating the folder fails even for root, which a
  // permission bit would not ensure. The temporary stream closes at the end of this statement,
  // before the binary starts.
  std::ofstream(dir / "plain-file") << "x";  // a file where the report's folder would go
  const Result r = RunCli("--headless --seconds 0.1 --data-dir " + (dir / "data").string() + " --report " +
                          (dir / "plain-file" / "r.json").string());
  EXPECT_EQ(r.Status, 1);
  EXPECT_NE(r.Output.find("--report"), std::string::npos);
  fs::remove_all(dir);
}

TEST(CommandLine, AutoplayedLevelLeavesItsLevelAndAdEventsInTheDataFolder) {
  const fs::path dir = TempDir("autoplay");
  const fs::path report = dir / "r.json";
  // No --seconds is given: completing the one requested level ends the run.
  const Result r =
      RunCli("--headless --autoplay --levels 1 --data-dir " + (dir / "data").string() + " --report " + report.string());
  ASSERT_EQ(r.Status, 0) << r.Output;
  std::ifstream in(report);
  const auto j = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(j.is_object());
  EXPECT_EQ(j["levels_completed"].get<int>(), 1);
  EXPECT_EQ(j["level_number"].get<int>(), 2);  // saved before the run ended

  // One JSON object a line, with the level and advertising events of the run.
  std::ifstream events(dir / "data" / "analytics.jsonl");
  std::string line;
  // Keyed by service and event name, such as Quorin/level_start. A repeated event overwrites the
  // earlier one, so the checks below see its last occurrence.
  std::map<std::string, nlohmann::json> last;
  while (std::getline(events, line)) {
    const auto e = nlohmann::json::parse(line, nullptr, false);
    // Stops at the first line that is not an object and prints it. An empty or absent event file
    // skips the loop and fails at the first count check instead.
    ASSERT_TRUE(e.is_object()) << line;
    last[e["service"].get<std::string>() + "/" + e["event"].get<std::string>()] = e;
  }
  // The presence checks come before operator[], which would insert a null entry for an absent
  // event and make the typed read throw instead of failing clearly.
  ASSERT_TRUE(last.count("Quorin/level_start"));
  EXPECT_EQ(last["Quorin/level_start"]["level"].get<int>(), 1);
  ASSERT_TRUE(last.count("Quorin/level_complete"));
  EXPECT_EQ(last["Quorin/level_complete"]["level"].get<int>(), 1);
  ASSERT_TRUE(last.count("AdNetwork/ads_banner_shown"));
  ASSERT_TRUE(last.count("AdNetwork/ads_impression"));
  // Since later events overwrite earlier ones, this requires the run's last impression to be the
  // banner's.
  EXPECT_EQ(last["AdNetwork/ads_impression"]["params"]["ad_unit"].get<std::string>(), "Banner");
  fs::remove_all(dir);
}
