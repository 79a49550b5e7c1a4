#pragma once
// The command line of the cashpress binary.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct CommandLine {
  bool Headless = false;
  bool Autoplay = false;
  std::optional<int> Levels;
  std::optional<double> Seconds;
  std::uint64_t Seed = 0;
  bool SeedGiven = false;
  std::string DataDir;
  std::string AssetsDir;
  std::string ConfigFile;
  std::vector<std::string> Sets;
  std::string ReportFile;
  std::string ScreenshotDir;
  std::string Screenshot;  // window only: save the frame here after --seconds and exit
  bool CheckLayout = false;  // window only: judge every frame's texts for overlaps
  std::string LogLevel = "info";
  std::string Player = "skilled";  // the autopilot's player: skilled or casual
  bool Verbose = false;  // the log on stderr too, at --log-level; otherwise stderr shows warnings only
  double FixedStep = 1.0 / 60.0;
};

// Parses argv. On success returns true. On --help prints the help and sets
// exitCode to 0; on a bad flag or value prints one line naming it and sets
// exitCode to 2. Either way returns false when the program should stop.
bool ParseCommandLine(int argc, char** argv, CommandLine& out, int& exitCode);

// The default data folder: $XDG_DATA_HOME/cashpress, else ~/.local/share/cashpress.
std::string DefaultDataDir();
