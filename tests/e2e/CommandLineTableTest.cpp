// What a new user meets on the command line, one row per case: the command,
// the exit status, a word the message must hold, and what the data folder
// holds afterwards. Nothing here may exit 0 after doing nothing, lose work
// without a word, or drown the message in noise.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "core/Constants.h"
#include "platform/storage/KeyValueStore.h"
#include "support/Cli.h"

namespace fs = std::filesystem;

namespace {

// What the data folder holds after the command.
enum class Folder {
  Absent,    // never made: the command was refused before touching anything
  Empty,     // exists and nothing was written into it
  NoSave,    // may hold a log or an empty store, but no saved player record
  Saved,     // holds the saved player record
};

const char* Name(Folder f) {
  switch (f) {
    case Folder::Absent:
      return "absent";
    case Folder::Empty:
      return "empty";
    case Folder::NoSave:
      return "without a save";
    case Folder::Saved:
      return "with a save";
  }
  return "?";
}

Folder StateOf(const fs::path& data) {
  std::error_code ec;
  if (!fs::exists(data, ec)) return Folder::Absent;
  if (fs::is_empty(data, ec)) return Folder::Empty;
  if (!fs::exists(data / "prefs.sqlite3", ec)) return Folder::NoSave;
  engine::KeyValueStore store;
  if (!store.Open((data / "prefs.sqlite3").string())) return Folder::NoSave;
  const auto record = nlohmann::json::parse(store.GetString(Constants::PLAYER_DATA), nullptr, false);
  return record.is_object() && record.contains("LevelNumber") ? Folder::Saved : Folder::NoSave;
}

// A copy of the shipped assets with one change, for the broken-file rows.
fs::path AssetsWith(const fs::path& dir, const std::function<void(const fs::path&)>& change) {
  const fs::path assets = dir / "assets";
  fs::copy(CASHPRESS_SOURCE_ASSETS, assets, fs::copy_options::recursive);
  change(assets);
  return assets;
}

void Write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Runs the binary in the background, its output into a file; the caller reaps it.
pid_t Spawn(const std::string& args, const fs::path& output) {
  const pid_t pid = fork();
  if (pid == 0) {
    const std::string cmd = "exec " + std::string(CASHPRESS_BINARY) + " " + args + " >" + output.string() + " 2>&1";
    execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

bool WaitFor(const std::function<bool()>& ready, double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < until) {
    if (ready()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return ready();
}

// A game started in the background on data, stopped with sig once it is playing.
cli::Result StopWithSignal(const std::string& args, const fs::path& data, int sig) {
  const fs::path out = data.parent_path() / "signal-output.txt";
  const pid_t pid = Spawn(args, out);
  cli::Result r;
  // Playing: the autopilot's first events are in the event file.
  WaitFor([&] { return fs::exists(data / "analytics.jsonl") && fs::file_size(data / "analytics.jsonl") > 0; }, 20);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  kill(pid, sig);
  int status = 0;
  waitpid(pid, &status, 0);
  r.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.Output = cli::ReadText(out);
  return r;
}

struct Row {
  const char* Case;
  // Builds what the row needs under dir and gives the arguments; data is the data folder.
  std::function<std::string(const fs::path& dir, const fs::path& data)> Args;
  int Status;
  const char* Word;  // in the output
  Folder After;
  // Runs the command when a plain run does not do (signals, a second game, another user).
  std::function<cli::Result(const std::string& args, const fs::path& data)> Run = nullptr;
  // Further checks on the output and the folder.
  std::function<void(const cli::Result&, const fs::path& dir, const fs::path& data)> Check = nullptr;
};

std::string Data(const fs::path& data) { return " --data-dir " + data.string(); }

}  // namespace

TEST(CommandLineTable, EveryCaseSaysWhatIsWrongAndLeavesTheDataFolderAsItShould) {
  const Row rows[] = {
      // Values that are no numbers.
      {"seconds nan", [](auto&, auto& d) { return "--headless --seconds nan" + Data(d); }, 2, "--seconds",
       Folder::Absent},
      {"fixed-step nan", [](auto&, auto& d) { return "--headless --fixed-step nan" + Data(d); }, 2, "--fixed-step",
       Folder::Absent},
      // A range error is one short line.
      {"levels abc", [](auto&, auto& d) { return "--headless --levels abc" + Data(d); }, 2, "whole number",
       Folder::Absent,
       nullptr,
       [](const cli::Result& r, auto&, auto&) {
         EXPECT_EQ(Count(r.Output, "\n"), 1) << r.Output;
         EXPECT_LT(r.Output.size(), 100u) << r.Output;
         EXPECT_EQ(Count(r.Output, "--levels"), 1) << r.Output;
       }},
      {"set without =", [](auto&, auto& d) { return "--headless --set NOEQUALS" + Data(d); }, 2, "KEY=VALUE",
       Folder::Absent,
       nullptr, [](const cli::Result& r, auto&, auto&) { EXPECT_EQ(Count(r.Output, "--set"), 1) << r.Output; }},
      // Keys and values typed on the command line.
      {"set unknown key", [](auto&, auto& d) { return "--headless --seconds 1 --set UnknownKey=1" + Data(d); }, 2,
       "UnknownKey", Folder::Absent},
      {"set bad bool", [](auto&, auto& d) { return "--headless --seconds 1 --set IsBannerOn=maybe" + Data(d); }, 2,
       "maybe", Folder::Absent},
      // Tuning that cannot play, typed: refused; in the remote file: the default, with a warning.
      {"set speed 0", [](auto&, auto& d) { return "--headless --seconds 1 --set ForwardSpeed=0" + Data(d); }, 2,
       "ForwardSpeed", Folder::Absent},
      {"remote file with unknown key, unplayable and mistyped values",
       [](auto& dir, auto& d) {
         Write(d / "remote_config.json",
               R"({"FutureKey": 1, "ForwardSpeed": [1, 2], "LevelEndForwardSpeed": -4.5, "NoThanksTimer": 2147483647})");
         return "--headless --autoplay --levels 1 --report " + (dir / "r.json").string() + Data(d);
       },
       0, "FutureKey", Folder::Saved, nullptr,
       [](const cli::Result& r, const fs::path& dir, auto&) {
         for (const char* key : {"\"ForwardSpeed\"", "\"LevelEndForwardSpeed\"", "\"NoThanksTimer\""})
           EXPECT_EQ(Count(r.Output, key), 1) << key << "\n" << r.Output;
         const nlohmann::json report = cli::ReadJson(dir / "r.json");
         ASSERT_TRUE(report.is_object());
         EXPECT_EQ(report["levels_completed"], 1);  // played on the defaults
         EXPECT_FLOAT_EQ(report["tuning"]["ForwardSpeed"].get<float>(), 4.5f);  // not "1,2" read as 12
         EXPECT_FLOAT_EQ(report["tuning"]["LevelEndForwardSpeed"].get<float>(), 6.5f);
       }},
      // A level that cannot end, a broken scene file, a level that does not complete.
      {"level end past its track",
       [](auto& dir, auto& d) {
         const fs::path assets = AssetsWith(dir, [](const fs::path& a) {
           auto level = nlohmann::ordered_json::parse(cli::ReadText(a / "levels" / "level_01.json"));
           level["levelEnd"] = {0, 0, 1e7};
           std::ofstream(a / "levels" / "level_01.json") << level.dump();
         });
         return "--headless --autoplay --levels 1 --assets " + assets.string() + Data(d);
       },
       2, "levelEnd", Folder::NoSave, nullptr,
       [](const cli::Result& r, auto&, auto&) {
         EXPECT_NE(r.Output.find("level_01.json"), std::string::npos) << r.Output;
         EXPECT_EQ(Count(r.Output, "levelEnd"), 1) << "a problem is printed once\n" << r.Output;
       }},
      {"broken scene file",
       [](auto& dir, auto& d) {
         const fs::path assets = AssetsWith(dir, [](const fs::path& a) {
           Write(a / "scene.json", R"({"GameOptions": {"GameMechanic": "Tap"}})");
         });
         return "--headless --autoplay --levels 1 --assets " + assets.string() + Data(d);
       },
       2, "GameOptions.GameMechanic", Folder::NoSave, nullptr,
       [](const cli::Result& r, auto&, auto&) {
         EXPECT_NE(r.Output.find("scene.json"), std::string::npos) << r.Output;
         EXPECT_EQ(Count(r.Output, "GameMechanic"), 1) << r.Output;
       }},
      {"level that does not complete", [](auto&, auto& d) { return "--headless --levels 1" + Data(d); }, 3,
       "did not complete", Folder::Saved, nullptr,
       [](const cli::Result& r, auto&, auto&) {
         EXPECT_NE(r.Output.find("level 1 did not complete in 600 s of game time"), std::string::npos) << r.Output;
       }},
      // The data folder.
      {"read-only data folder",
       [](auto&, auto& d) {
         fs::create_directories(d);
         fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
         return "--headless --seconds 1" + Data(d);
       },
       1, "cannot write the data folder", Folder::Empty,
       [](const std::string& args, auto&) {
         // Root writes anywhere; as a normal user the folder is really read-only.
         if (geteuid() != 0) return cli::Run(args);
         return cli::RunCommand("setpriv --reuid=65534 --regid=65534 --clear-groups " +
                                std::string(CASHPRESS_BINARY) + " " + args);
       }},
      {"second game on the same folder",
       [](auto&, auto& d) { return "--headless --seconds 1" + Data(d); }, 1, "another cashpress", Folder::Saved,
       [](const std::string& args, const fs::path& d) {
         // The first game plays on; the second must refuse while it does.
         const pid_t first = Spawn("--headless --autoplay --levels 1000" + Data(d), d.parent_path() / "first.txt");
         WaitFor([&] { return fs::exists(d / "analytics.jsonl") && fs::file_size(d / "analytics.jsonl") > 0; }, 20);
         cli::Result r = cli::Run(args);
         kill(first, SIGTERM);
         int status = 0;
         waitpid(first, &status, 0);
         EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 143) << "the first game was stopped by SIGTERM";
         return r;
       },
       [](const cli::Result& r, auto&, const fs::path& d) {
         EXPECT_NE(r.Output.find(d.string()), std::string::npos) << "names the folder\n" << r.Output;
       }},
      // Signals: the frame ends, the save is flushed, summary and report are written.
      {"SIGTERM", [](auto& dir, auto& d) { return "--headless --autoplay --levels 1000 --report " +
                                                  (dir / "r.json").string() + Data(d); },
       143, "levels completed", Folder::Saved,
       [](const std::string& args, const fs::path& d) { return StopWithSignal(args, d, SIGTERM); },
       [](auto&, const fs::path& dir, auto&) { EXPECT_TRUE(cli::ReadJson(dir / "r.json").is_object()); }},
      {"SIGINT", [](auto& dir, auto& d) { return "--headless --autoplay --levels 1000 --report " +
                                                 (dir / "r.json").string() + Data(d); },
       130, "levels completed", Folder::Saved,
       [](const std::string& args, const fs::path& d) { return StopWithSignal(args, d, SIGINT); },
       [](auto&, const fs::path& dir, auto&) { EXPECT_TRUE(cli::ReadJson(dir / "r.json").is_object()); }},
      // The log: the file follows --log-level; stderr keeps to warnings and the summary.
      {"quiet stderr, log at info",
       [](auto&, auto& d) { return "--headless --autoplay --levels 1" + Data(d); }, 0, "level reached 2",
       Folder::Saved, nullptr,
       [](const cli::Result& r, auto&, const fs::path& d) {
         EXPECT_EQ(Count(r.Output, "[info]"), 0) << r.Output;
         EXPECT_EQ(Count(r.Output, "[warning]"), 0) << r.Output;
         EXPECT_NE(r.Output.find("coins"), std::string::npos) << r.Output;
         EXPECT_NE(r.Output.find(d.string()), std::string::npos) << "the summary names the data folder";
         const std::string log = cli::ReadText(d / "cashpress.log");
         EXPECT_GT(Count(log, "[info]"), 0);
         EXPECT_EQ(Count(log, "[debug]"), 0);
       }},
      {"log level warn, verbose",
       [](auto&, auto& d) { return "--headless --autoplay --levels 1 --log-level warn --verbose" + Data(d); }, 0,
       "levels completed 1", Folder::Saved, nullptr,
       [](const cli::Result& r, auto&, const fs::path& d) {
         EXPECT_EQ(Count(r.Output, "[info]"), 0) << r.Output;
         EXPECT_EQ(Count(cli::ReadText(d / "cashpress.log"), "[info]"), 0);
       }},
      {"verbose at info", [](auto&, auto& d) { return "--headless --autoplay --levels 1 --verbose" + Data(d); }, 0,
       "[info]", Folder::Saved},
      // Screenshots need the window and the autopilot.
      {"screenshot-dir headless",
       [](auto& dir, auto& d) {
         return "--headless --autoplay --screenshot-dir " + (dir / "shots").string() + Data(d);
       },
       2, "needs the window and --autoplay", Folder::Absent},
      {"screenshot-dir without autoplay",
       [](auto& dir, auto& d) { return "--seconds 1 --screenshot-dir " + (dir / "shots").string() + Data(d); }, 2,
       "needs the window and --autoplay", Folder::Absent},
      // The report makes its folder.
      {"report into a missing folder",
       [](auto& dir, auto& d) { return "--headless --seconds 3 --report " + (dir / "new" / "r.json").string() + Data(d); },
       0, "levels completed 0", Folder::Saved, nullptr,
       [](auto&, const fs::path& dir, auto&) { EXPECT_TRUE(cli::ReadJson(dir / "new" / "r.json").is_object()); }},
      // A long run prints progress only on a terminal.
      {"no progress lines into a pipe",
       [](auto&, auto& d) { return "--headless --autoplay --levels 2" + Data(d); }, 0, "levels completed 2",
       Folder::Saved, nullptr,
       [](const cli::Result& r, auto&, auto&) { EXPECT_EQ(Count(r.Output, " done"), 0) << r.Output; }},
      {"progress lines on a terminal",
       [](auto&, auto& d) { return "--headless --autoplay --levels 2" + Data(d); }, 0, "level 2 done (2 of 2)",
       Folder::Saved,
       [](const std::string& args, auto&) {
         // script(1) gives the game a terminal of its own.
         return cli::RunCommand("script -qec '" + std::string(CASHPRESS_BINARY) + " " + args + "' /dev/null");
       },
       [](const cli::Result& r, auto&, auto&) { EXPECT_EQ(Count(r.Output, " done ("), 2) << r.Output; }},
  };

  int index = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Case);
    const fs::path dir = cli::TempDir("table-" + std::to_string(index++));
    const fs::path data = dir / "data";
    const std::string args = row.Args(dir, data);
    const cli::Result r = row.Run ? row.Run(args, data) : cli::Run(args);
    EXPECT_EQ(r.Status, row.Status) << args << "\n" << r.Output;
    EXPECT_NE(r.Output.find(row.Word), std::string::npos) << "'" << row.Word << "' missing\n" << r.Output;
    EXPECT_EQ(StateOf(data), row.After) << "the data folder is " << Name(StateOf(data)) << ", expected "
                                        << Name(row.After);
    if (row.Check) row.Check(r, dir, data);
    std::error_code ec;
    fs::permissions(data, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir, ec);
  }
}
