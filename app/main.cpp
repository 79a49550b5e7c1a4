// cashpress: the game in a window, or headless at a fixed step for tests,
// benchmarks and the autopilot.
#include <spdlog/spdlog.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "app/Autopilot.h"
#include "app/CommandLine.h"
#include "app/ConfigCheck.h"
#include "app/DataFolder.h"
#include "app/ProgressLine.h"
#include "app/WindowedLoop.h"
#include "config/RemoteConfigManager.h"
#include "core/GameManager.h"
#include "platform/analytics/AnalyticsSink.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/RecordingAudioOutput.h"
#include "platform/config/RemoteConfigStore.h"
#include "platform/core/Log.h"
#include "platform/storage/KeyValueStore.h"
#include "save/JsonConverter.h"
#include "save/PlayerManager.h"
#include "scene/GameSession.h"

namespace fs = std::filesystem;

namespace {

// The exit codes beyond 0 (done), 1 (the system failed us) and 2 (bad input).
constexpr int EXIT_LEVEL_NOT_COMPLETED = 3;
// Game time one level may take before a headless run gives it up: levels take
// a minute or two with their panels, so this only catches a level that cannot end.
constexpr double LEVEL_CAP_SECONDS = 600.0;

// SIGINT or SIGTERM, seen by the headless loop after the frame it interrupted.
volatile std::sig_atomic_t gStopSignal = 0;
extern "C" void OnStopSignal(int sig) { gStopSignal = sig; }

// Each --set as typed must name a key the game reads and a value it can use;
// files only warn, since another version of the game may read their other keys.
bool CheckAssignments(const CommandLine& cl) {
  for (const std::string& kv : cl.Sets) {
    std::string key, value, error;
    if (!engine::RemoteConfigStore::ParseAssignment(kv, key, value, error)) {
      std::cerr << "cashpress: --set " << error << "\n";
      return false;
    }
    if (std::optional<std::string> problem = ConfigCheck::Problem(key, value)) {
      // The ad network's readers say which default they would use; a typed value is refused instead.
      if (const auto using_ = problem->find("; using "); using_ != std::string::npos) problem->resize(using_);
      std::cerr << "cashpress: --set " << kv << ": " << *problem << "\n";
      return false;
    }
  }
  return true;
}

void WarnUnknownKeys(const std::vector<std::string>& keys, const std::string& file) {
  for (const std::string& key : keys)
    if (!ConfigCheck::IsKnownKey(key))
      spdlog::warn("RemoteConfigStore : '{}' in '{}' is not a key this version reads; ignored", key, file);
}

bool LoadRemoteConfig(const CommandLine& cl, const std::string& assets) {
  auto& store = engine::RemoteConfigStore::Instance();
  // What the publisher's remote configuration serves this build (the level
  // orders of the shipped levels); the player's own file and flags win over it.
  {
    const std::string served = (fs::path(assets) / "remote_config.json").string();
    std::vector<std::string> servedKeys;
    store.LoadFile(served, false, &servedKeys);
    WarnUnknownKeys(servedKeys, served);
  }
  const std::string remote = (fs::path(cl.DataDir) / "remote_config.json").string();
  std::vector<std::string> keys;
  store.LoadFile(remote, false, &keys);
  WarnUnknownKeys(keys, remote);
  keys.clear();
  if (!cl.ConfigFile.empty() && !store.LoadFile(cl.ConfigFile, true, &keys)) {
    std::cerr << "cashpress: --config '" << cl.ConfigFile << "' could not be read (see the log)\n";
    return false;
  }
  WarnUnknownKeys(keys, cl.ConfigFile);
  for (const std::string& kv : cl.Sets) {
    std::string key, value, error;
    if (engine::RemoteConfigStore::ParseAssignment(kv, key, value, error)) store.Set(key, value);
  }
  return true;
}

nlohmann::ordered_json MakeReport(const GameSession& session, const CommandLine& cl, double wallSeconds) {
  nlohmann::ordered_json r;
  r["levels_completed"] = session.LevelsCompleted();
  r["frames"] = session.Frames();
  r["simulated_seconds"] = session.SimulatedSeconds();
  r["wall_seconds"] = wallSeconds;
  r["speedup"] = wallSeconds > 0.0 ? session.SimulatedSeconds() / wallSeconds : 0.0;
  // Longest frame from the first one to the menu (the loading screen builds the game scene).
  r["startup_frame_max_ms"] = session.StartupFrameMaxMs();
  // The frames of the levels played (wall clock, the autopilot's own work not
  // included): each run's first frame apart, then the others; and the longest
  // frame that reloaded the scene between levels, and the longest of the
  // others between levels (menus, panels, laying out the next level).
  r["run_first_frame_max_ms"] = session.FirstRunFrameMaxMs();
  r["level_frames"] = session.LevelFrames();
  r["level_frame_max_ms"] = session.LevelFrameMaxMs();
  r["level_frame_p99_ms"] = session.LevelFrameP99Ms();
  r["switch_frame_max_ms"] = session.SwitchFrameMaxMs();
  r["between_levels_frame_max_ms"] = session.BetweenLevelsFrameMaxMs();
  r["seed"] = cl.Seed;
  if (cl.Autoplay) r["player"] = cl.Player;
  r["in_game_scene"] = session.InGameScene();
  r["settings_problems"] = session.SettingsProblems();
  if (const GameManager* gm = session.Game()) {
    if (gm->PlayerManager) {
      r["level_number"] = gm->PlayerManager->GetLevelNumber();
      r["coins"] = gm->PlayerManager->GetTotalCoinCount();
    }
    if (gm->RemoteConfigManager) {
      // The tuning the run actually used, after files, --config and --set.
      const RemoteConfigManager& rc = *gm->RemoteConfigManager;
      r["tuning"] = {{"ForwardSpeed", rc.GetForwardSpeed()},
                     {"LevelEndForwardSpeed", rc.GetLevelEndForwardSpeed()},
                     {"SwipeSpeed", rc.GetSwipeSpeed()}};
    }
  }
  nlohmann::ordered_json levels = nlohmann::ordered_json::array();
  for (const GameSession::LevelResult& result : session.LevelResults())
    levels.push_back({{"level", result.Level},
                      {"reward", result.Reward},
                      {"end_multiplier", result.EndMultiplier},
                      {"coins", result.Coins},
                      {"end_step", result.EndStep},
                      {"fill_status", result.FillStatus},
                      {"upgrades_bought", result.Upgrades.size()},
                      {"upgrades", result.Upgrades},
                      {"offers_shown", result.OffersShown},
                      {"fill_ratios", result.FillRatios},
                      {"stacked_coins", result.StackedCoins},
                      {"walls_broken", result.WallsBroken},
                      {"key_collected", result.KeyCollected},
                      {"stamp_value", result.StampValue},
                      {"stamp_interval", result.StampInterval},
                      {"machine_rows", result.MachineRows},
                      {"machine_slots", result.MachineSlots}});
  r["levels"] = levels;
  r["warnings_logged"] = engine::LoggedWarnings();
  nlohmann::ordered_json counts = nlohmann::ordered_json::object();
  for (const auto& [event, n] : engine::AnalyticsSink::Instance().Counts()) counts[event] = n;
  r["analytics"] = counts;
  return r;
}

// Prints the run's summary and writes the report when asked; the exit code.
int FinishRun(const GameSession& session, const CommandLine& cl, double wall,
              const nlohmann::ordered_json& window = nlohmann::ordered_json::object()) {
  auto report = MakeReport(session, cl, wall);
  for (const auto& [key, value] : window.items()) report[key] = value;
  std::cout << "cashpress: levels completed " << session.LevelsCompleted();
  if (report.contains("level_number"))
    std::cout << ", level reached " << report["level_number"] << ", coins " << report["coins"];
  std::cout << "; " << report["frames"] << " frames, " << report["simulated_seconds"].get<double>()
            << " s simulated in " << wall << " s; data folder " << cl.DataDir << "\n";
  if (!cl.ReportFile.empty()) {
    std::error_code ec;
    const fs::path parent = fs::path(cl.ReportFile).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    std::ofstream out(cl.ReportFile, std::ios::trunc);
    if (!out || !(out << report.dump(2) << "\n")) {
      std::cerr << "cashpress: --report '" << cl.ReportFile << "' cannot be written"
                << (ec ? ": " + ec.message() : std::string()) << "\n";
      return 1;
    }
  }
  return 0;
}

int RunHeadless(const CommandLine& cl, const std::string& assets) {
  GameSession::Options opts;
  opts.AssetsDir = assets;
  opts.Seed = cl.Seed;
  GameSession session(opts);
  // Headless: sounds are recorded, not heard.
  engine::RecordingAudioOutput audio;
  engine::AudioOutput::Install(&audio);
  Autopilot pilot(cl.Seed, ParsePlayerKind(cl.Player).value_or(PlayerKind::Skilled));

  const auto wallStart = std::chrono::steady_clock::now();
  // The loaders log each problem; this prints them once, in its own words.
  engine::SetConsoleMuted(true);
  const bool started = session.Start();
  engine::SetConsoleMuted(false);
  if (!started) {
    // A broken shipped level or scene file: say what is wrong and do not play.
    for (const std::string& p : session.SettingsProblems()) std::cerr << "cashpress: " << p << "\n";
    for (const std::string& p : session.LevelProblems()) std::cerr << "cashpress: " << p << "\n";
    engine::AudioOutput::Install(nullptr);
    return 2;
  }
  const float step = static_cast<float>(cl.FixedStep);
  // With neither limit given, run one level.
  const int levelLimit = cl.Levels.value_or(cl.Seconds ? 0 : 1);
  const double secondsLimit = cl.Seconds.value_or(24.0 * 3600.0);
  // A chain of panels that never reaches the main menu must not hold the run.
  constexpr double MAX_PANEL_SECONDS = 120.0;
  double finishedAt = -1.0;
  double levelStartedAt = 0.0;
  int levelsSeen = 0;
  bool levelGivenUp = false;
  ProgressLine progress(levelLimit, cl.Seconds);
  while (session.SimulatedSeconds() + 1e-9 < secondsLimit && gStopSignal == 0) {
    session.Frame(step);
    audio.Advance(step);
    if (cl.Autoplay) pilot.Step(session);
    const double wallNow = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    progress.Update(session, wallNow, !cl.Autoplay || pilot.Stage() == "main_menu");
    if (session.LevelsCompleted() != levelsSeen) {
      levelsSeen = session.LevelsCompleted();
      levelStartedAt = session.SimulatedSeconds();
    }
    if (levelLimit > 0 && session.LevelsCompleted() >= levelLimit) {
      // The autopilot sees the level through its panels to the main menu, so
      // the reward is paid and saved before the run ends.
      if (!cl.Autoplay) break;
      if (finishedAt < 0.0) finishedAt = session.SimulatedSeconds();
      if (pilot.Stage() == "main_menu" || session.SimulatedSeconds() - finishedAt > MAX_PANEL_SECONDS) break;
    } else if (levelLimit > 0 && session.SimulatedSeconds() - levelStartedAt > LEVEL_CAP_SECONDS) {
      levelGivenUp = true;
      break;
    }
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  int rc = FinishRun(session, cl, wall);
  engine::AudioOutput::Install(nullptr);
  if (gStopSignal != 0) return 128 + gStopSignal;  // the shell's code for a run ended by that signal
  if (levelLimit > 0 && session.LevelsCompleted() < levelLimit && (levelGivenUp || !cl.Seconds)) {
    const GameManager* gm = session.Game();
    const int level = gm && gm->PlayerManager ? gm->PlayerManager->GetLevelNumber() : levelsSeen + 1;
    std::cerr << "cashpress: level " << level << " did not complete in "
              << static_cast<long long>(session.SimulatedSeconds() - levelStartedAt + 0.5) << " s of game time\n";
    if (rc == 0) rc = EXIT_LEVEL_NOT_COMPLETED;
  }
  return rc;
}

}  // namespace

int main(int argc, char** argv) {
  CommandLine cl;
  int exitCode = 0;
  if (!ParseCommandLine(argc, argv, cl, exitCode)) return exitCode;
  // A stop asked for by a signal ends the frame, then writes what a finished
  // run writes (the window hands the signals to SDL, which closes it).
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
  if (!cl.SeedGiven) cl.Seed = engine::Random::DEFAULT_SEED;
  // Everything the user typed is judged before the data folder is touched.
  if (!CheckAssignments(cl)) return 2;
  const std::string assets = ResolveAssetsDir(cl.AssetsDir, argv[0]);
  if (assets.empty()) {
    std::cerr << "cashpress: no assets folder with scene.json found"
              << (cl.AssetsDir.empty() ? "" : " at --assets '" + cl.AssetsDir + "'") << "\n";
    return 2;
  }

  // A folder that takes no files would lose the whole session without a word;
  // a second game on it would overwrite the first one's saves.
  DataFolder data(cl.DataDir);
  if (std::string reason; !data.MakeWritable(reason)) {
    std::cerr << "cashpress: cannot write the data folder " << cl.DataDir << ": " << reason << "\n";
    return 1;
  }
  if (std::string reason; !data.Lock(reason)) {
    std::cerr << "cashpress: cannot use the data folder " << cl.DataDir << ": " << reason << "\n";
    return 1;
  }
  engine::LogOptions logOptions;
  logOptions.Level = cl.LogLevel;
  logOptions.Verbose = cl.Verbose;
  engine::InitLogging(cl.DataDir, logOptions);

  if (!LoadRemoteConfig(cl, assets)) return 2;

  engine::KeyValueStore::Instance().Open((fs::path(cl.DataDir) / "prefs.sqlite3").string());
  engine::AnalyticsSink::Instance().Open((fs::path(cl.DataDir) / "analytics.jsonl").string());
  JsonConverter::SetDataFolder(cl.DataDir);

  int rc = 0;
  bool ran = false;
  if (!cl.Headless) {
    // In the window the player closes full-screen ads; headless they close themselves.
    auto& remote = engine::RemoteConfigStore::Instance();
    const bool interactiveGiven = remote.HasKey("Ads.Interactive");
    if (!interactiveGiven) remote.Set("Ads.Interactive", "true");
    // SDL turns the signals into a quit event, but only where no handler is set.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    const WindowedOutcome w =
        RunWindowed(cl, assets, [&cl](const GameSession& s, double wall, const nlohmann::ordered_json& window) {
          return FinishRun(s, cl, wall, window);
        });
    if (w.Opened) {
      rc = w.ExitCode;
      ran = true;
    } else if (!cl.Screenshot.empty() || !cl.ScreenshotDir.empty() || cl.CheckLayout) {
      // Falling back would exit 0 without the pictures that were asked for.
      std::cerr << "cashpress: no window (" << w.Reason << "); "
                << (cl.CheckLayout ? "--check-layout" : cl.Screenshot.empty() ? "--screenshot-dir" : "--screenshot")
                << " needs a display\n";
      rc = 1;
      ran = true;
    } else {
      std::signal(SIGINT, OnStopSignal);
      std::signal(SIGTERM, OnStopSignal);
      std::cout << "cashpress: no window (" << w.Reason << "); running headless\n";
      if (!interactiveGiven) remote.Remove("Ads.Interactive");
    }
  }
  if (!ran) rc = RunHeadless(cl, assets);
  engine::KeyValueStore::Instance().Save();
  engine::KeyValueStore::Instance().Close();
  return rc;
}
