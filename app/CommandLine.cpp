#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <iostream>

namespace {
std::string FirstLine(const std::string& s) {
  const auto nl = s.find('\n');
  return nl == std::string::npos ? s : s.substr(0, nl);
}
}  // namespace

std::string DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/cashpress";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/cashpress";
  return ".cashpress";
}

bool ParseCommandLine(int argc, char** argv, CommandLine& out, int& exitCode) {
  CLI::App app{"Cash Press: push the money press down the track, stamp banknotes, pay the gates.", "cashpress"};
  app.set_help_flag("-h,--help", "Show this help and exit");
  app.add_flag("--headless", out.Headless, "Run without a window at a fixed step");
  app.add_flag("--autoplay", out.Autoplay, "Let the autopilot play through the UI");
  int levels = 0;
  double seconds = 0.0;
  auto* levelsOpt = app.add_option("--levels", levels, "Stop after N completed levels")->check(CLI::PositiveNumber);
  auto* secondsOpt = app.add_option("--seconds", seconds, "Stop after S simulated seconds")->check(CLI::PositiveNumber);
  auto* seedOpt = app.add_option("--seed", out.Seed, "Seed of the game's random source")->check(CLI::NonNegativeNumber);
  app.add_option("--data-dir", out.DataDir, "Folder of saves, settings, logs and analytics")
      ->default_str(DefaultDataDir());
  app.add_option("--assets", out.AssetsDir, "Another copy of the assets folder")->check(CLI::ExistingDirectory);
  app.add_option("--config", out.ConfigFile, "Remote configuration file (JSON object of key: value)")
      ->check(CLI::ExistingFile);
  app.add_option("--set", out.Sets, "Remote configuration value KEY=VALUE (repeatable; later wins)")
      ->each([](const std::string& kv) {
        const auto eq = kv.find('=');
        if (eq == std::string::npos || eq == 0)
          throw CLI::ValidationError("--set", "expected KEY=VALUE, got '" + kv + "'");
      });
  app.add_option("--report", out.ReportFile, "Write a JSON report of the run to FILE at exit");
  app.add_option("--screenshot-dir", out.ScreenshotDir, "Folder for screenshots");
  app.add_option("--screenshot", out.Screenshot,
                 "Window only: run --seconds S (default 3) simulated seconds, save the frame as a PNG FILE, exit");
  app.add_flag("--check-layout", out.CheckLayout,
               "Window only: count the overlapping or covered texts of every frame (report: layout_overlaps_max)");
  app.add_option("--log-level", out.LogLevel, "trace, debug, info, warn, error or off")
      ->check(CLI::IsMember({"trace", "debug", "info", "warn", "error", "critical", "off"}));
  app.add_option("--fixed-step", out.FixedStep, "Seconds per headless frame (default 1/60)")
      ->check(CLI::Range(0.001, 0.1));

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    exitCode = 0;
    return false;
  } catch (const CLI::ParseError& e) {
    std::cerr << "cashpress: " << FirstLine(e.what()) << " (see --help)\n";
    exitCode = 2;
    return false;
  }
  if (*levelsOpt) out.Levels = levels;
  if (*secondsOpt) out.Seconds = seconds;
  out.SeedGiven = static_cast<bool>(*seedOpt);
  if (out.DataDir.empty()) out.DataDir = DefaultDataDir();
  exitCode = 0;
  return true;
}
