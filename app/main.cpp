// cashpress: the game in a window, or headless at a fixed step for tests,
// benchmarks and the autopilot.
#include <spdlog/spdlog.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "app/Autopilot.h"
#include "app/CommandLine.h"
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

bool PrepareDataDir(const std::string& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec || !fs::is_directory(dir)) {
    std::cerr << "cashpress: --data-dir '" << dir << "' cannot be created: " << ec.message() << "\n";
    return false;
  }
  return true;
}

bool LoadRemoteConfig(const CommandLine& cl) {
  auto& store = engine::RemoteConfigStore::Instance();
  store.LoadFile((fs::path(cl.DataDir) / "remote_config.json").string(), false);
  if (!cl.ConfigFile.empty() && !store.LoadFile(cl.ConfigFile, true)) {
    std::cerr << "cashpress: --config '" << cl.ConfigFile << "' could not be read (see the log)\n";
    return false;
  }
  for (const std::string& kv : cl.Sets) {
    std::string key, value, error;
    if (!engine::RemoteConfigStore::ParseAssignment(kv, key, value, error)) {
      std::cerr << "cashpress: --set " << error << "\n";
      return false;
    }
    store.Set(key, value);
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
  r["seed"] = cl.Seed;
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
                      {"coins", result.Coins}});
  r["levels"] = levels;
  r["warnings_logged"] = engine::LoggedWarnings();
  nlohmann::ordered_json counts = nlohmann::ordered_json::object();
  for (const auto& [event, n] : engine::AnalyticsSink::Instance().Counts()) counts[event] = n;
  r["analytics"] = counts;
  return r;
}

// Prints the run's summary line and writes the report when asked; the exit code.
int FinishRun(const GameSession& session, const CommandLine& cl, double wall) {
  const auto report = MakeReport(session, cl, wall);
  std::cout << "cashpress: " << report["frames"] << " frames, " << report["simulated_seconds"].get<double>()
            << " s simulated in " << wall << " s, levels completed " << session.LevelsCompleted() << "\n";
  if (!cl.ReportFile.empty()) {
    std::ofstream out(cl.ReportFile, std::ios::trunc);
    if (!out || !(out << report.dump(2) << "\n")) {
      std::cerr << "cashpress: --report '" << cl.ReportFile << "' cannot be written\n";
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
  Autopilot pilot(cl.Seed);

  const auto wallStart = std::chrono::steady_clock::now();
  if (!session.Start()) {
    // A broken shipped level: say what is wrong and do not play.
    for (const std::string& p : session.LevelProblems()) std::cerr << "cashpress: " << p << "\n";
    return 2;
  }
  const float step = static_cast<float>(cl.FixedStep);
  // With neither limit given, run one level but never forever.
  const int levelLimit = cl.Levels.value_or(cl.Seconds ? 0 : 1);
  const double secondsLimit = cl.Seconds.value_or(cl.Levels ? 24.0 * 3600.0 : 900.0);
  // A chain of panels that never reaches the main menu must not hold the run.
  constexpr double MAX_PANEL_SECONDS = 120.0;
  double finishedAt = -1.0;
  while (session.SimulatedSeconds() + 1e-9 < secondsLimit) {
    session.Frame(step);
    audio.Advance(step);
    if (cl.Autoplay) pilot.Step(session);
    if (levelLimit > 0 && session.LevelsCompleted() >= levelLimit) {
      // The autopilot sees the level through its panels to the main menu, so
      // the reward is paid and saved before the run ends.
      if (!cl.Autoplay) break;
      if (finishedAt < 0.0) finishedAt = session.SimulatedSeconds();
      if (pilot.Stage() == "main_menu" || session.SimulatedSeconds() - finishedAt > MAX_PANEL_SECONDS) break;
    }
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  const int rc = FinishRun(session, cl, wall);
  engine::AudioOutput::Install(nullptr);
  return rc;
}

}  // namespace

int main(int argc, char** argv) {
  CommandLine cl;
  int exitCode = 0;
  if (!ParseCommandLine(argc, argv, cl, exitCode)) return exitCode;
  if (!cl.SeedGiven) cl.Seed = engine::Random::DEFAULT_SEED;

  if (!PrepareDataDir(cl.DataDir)) return 2;
  engine::InitLogging(cl.DataDir, cl.LogLevel);

  const std::string assets = ResolveAssetsDir(cl.AssetsDir, argv[0]);
  if (assets.empty()) {
    std::cerr << "cashpress: no assets folder with scene.json found"
              << (cl.AssetsDir.empty() ? "" : " at --assets '" + cl.AssetsDir + "'") << "\n";
    return 2;
  }
  if (!LoadRemoteConfig(cl)) return 2;

  engine::KeyValueStore::Instance().Open((fs::path(cl.DataDir) / "prefs.sqlite3").string());
  engine::AnalyticsSink::Instance().Open((fs::path(cl.DataDir) / "analytics.jsonl").string());
  JsonConverter::SetDataFolder(cl.DataDir);

  if (cl.Headless && !cl.Screenshot.empty()) {
    std::cerr << "cashpress: --screenshot needs the window; drop --headless\n";
    return 2;
  }
  int rc = 0;
  bool ran = false;
  if (!cl.Headless) {
    // In the window the player closes full-screen ads; headless they close themselves.
    auto& remote = engine::RemoteConfigStore::Instance();
    const bool interactiveGiven = remote.HasKey("Ads.Interactive");
    if (!interactiveGiven) remote.Set("Ads.Interactive", "true");
    const WindowedOutcome w =
        RunWindowed(cl, assets, [&cl](const GameSession& s, double wall) { return FinishRun(s, cl, wall); });
    if (w.Opened) {
      rc = w.ExitCode;
      ran = true;
    } else if (!cl.Screenshot.empty()) {
      // Falling back would exit 0 without the picture that was asked for.
      std::cerr << "cashpress: no window (" << w.Reason << "); --screenshot needs a display\n";
      return 1;
    } else {
      std::cout << "cashpress: no window (" << w.Reason << "); running headless\n";
      if (!interactiveGiven) remote.Remove("Ads.Interactive");
    }
  }
  if (!ran) rc = RunHeadless(cl, assets);
  engine::KeyValueStore::Instance().Save();
  engine::KeyValueStore::Instance().Close();
  return rc;
}
