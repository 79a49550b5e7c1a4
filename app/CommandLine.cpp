/*
 * Turns argv into a CommandLine in two passes. CLI11 splits the line first, writing flags and free
 * texts straight into the result and the values that need checking into RawValues. Check then
 * converts those strictly, tests the paths and the combinations of options, and stops at the first
 * problem. ParseCommandLine reports either kind of failure on stderr with exit code 2, while help
 * goes to stdout with code 0. The default data folder is filled in last, once everything else has
 * passed.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>

namespace {

// Keeps a parse error to one line of output; a text without a newline comes back whole.
std::string FirstLine(const std::string& s) {
  const auto nl = s.find('\n');
  return nl == std::string::npos ? s : s.substr(0, nl);
}

// A value of a flag that does not fit: "--levels: expected a whole number ≥ 1, got 'abc'".
struct BadValue {
  std::string Message;
};

BadValue Expected(const char* flag, const std::string& what, const std::string& got) {
  return {std::string(flag) + ": expected " + what + ", got '" + got + "'"};
}

// Whole numbers in decimal only, the whole text, within [min, max].
template <typename T>
std::optional<T> WholeNumber(const std::string& text, T min, T max) {
  // from_chars skips no leading space and takes no plus sign. A number too big for T sets ec, and
  // leftover text shows as ptr short of end: "12x" stops at the x and is refused. For an unsigned
  // T a minus sign is no part of a number, so "-1" is refused instead of wrapping round.
  T value{};
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value, 10);
  if (text.empty() || ec != std::errc() || ptr != end || value < min || value > max) return std::nullopt;
  return value;
}

// A finite decimal number within [min, max]; "nan" and "inf" are not numbers of seconds.
std::optional<double> FiniteNumber(const std::string& text, double min, double max, bool minExclusive) {
  double value = 0.0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars itself accepts "inf" and "nan", so the isfinite test is what turns them away.
  if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  // With min 0 and minExclusive set, "0" is refused; with min 0.001 and minExclusive clear,
  // "0.001" passes.
  if (minExclusive ? value <= min : value < min) return std::nullopt;
  if (value > max) return std::nullopt;
  return value;
}

constexpr const char* LOG_LEVELS[] = {"trace", "debug", "info", "warn", "error", "critical", "off"};

// The raw texts of the options that need checking, checked after CLI11 has split the line.
struct RawValues {
  // Kept as text so that the strict parsers above decide what a number is and the messages can
  // quote exactly what was typed.
  std::string Levels, Seconds, Seed, FixedStep, LogLevel, Player;
};

// Returns the first problem found. Values go into out as they pass, so after a failure out is
// partly filled and must not be used. An option that was not given is skipped, which leaves its
// default or its empty optional in place.
std::optional<BadValue> Check(const CLI::App& app, const RawValues& raw, CommandLine& out) {
  if (app.count("--levels")) {
    const auto v = WholeNumber<int>(raw.Levels, 1, std::numeric_limits<int>::max());
    if (!v) return Expected("--levels", "a whole number ≥ 1", raw.Levels);
    out.Levels = *v;
  }
  // The upper bound is 31,536,000 seconds, or 1,892,160,000 frames at the default step of 1/60 s.
  if (app.count("--seconds")) {
    // A year of game time is far beyond any run and keeps the frame counter sane.
    const auto v = FiniteNumber(raw.Seconds, 0.0, 365.0 * 24 * 3600, true);
    if (!v) return Expected("--seconds", "a number of seconds > 0", raw.Seconds);
    out.Seconds = *v;
  }
  if (app.count("--seed")) {
    const auto v = WholeNumber<std::uint64_t>(raw.Seed, 0, std::numeric_limits<std::uint64_t>::max());
    if (!v) return Expected("--seed", "a whole number ≥ 0", raw.Seed);
    out.Seed = *v;
    // Tells an explicit "--seed 0" from the default, which is 0 as well.
    out.SeedGiven = true;
  }
  if (app.count("--fixed-step")) {
    const auto v = FiniteNumber(raw.FixedStep, 0.001, 0.1, false);
    if (!v) return Expected("--fixed-step", "seconds from 0.001 to 0.1", raw.FixedStep);
    out.FixedStep = *v;
  }
  if (app.count("--log-level")) {
    bool known = false;
    for (const char* level : LOG_LEVELS) known = known || raw.LogLevel == level;
    if (!known) return Expected("--log-level", "trace, debug, info, warn, error or off", raw.LogLevel);
    out.LogLevel = raw.LogLevel;
  }
  if (app.count("--player")) {
    if (raw.Player != "skilled" && raw.Player != "casual") return Expected("--player", "skilled or casual", raw.Player);
    out.Player = raw.Player;
  }
  // Only the first '=' counts: "A=b=c" and "A=" pass here, while "=b" has no key and is refused.
  // Whether the key is known is not judged here.
  for (const std::string& kv : out.Sets) {
    const auto eq = kv.find('=');
    if (eq == std::string::npos || eq == 0) return Expected("--set", "KEY=VALUE", kv);
  }
  // With an error code the file tests return false instead of throwing, so a path that cannot be
  // examined gets the same message as one of the wrong kind.
  std::error_code ec;
  if (!out.AssetsDir.empty() && !std::filesystem::is_directory(out.AssetsDir, ec))
    return BadValue{"--assets: '" + out.AssetsDir + "' is not a folder"};
  if (!out.ConfigFile.empty() && !std::filesystem::is_regular_file(out.ConfigFile, ec))
    return BadValue{"--config: '" + out.ConfigFile + "' is not a file"};
  if (!out.ScreenshotDir.empty() && (out.Headless || !out.Autoplay))
    return BadValue{"--screenshot-dir needs the window and --autoplay: it saves the stages the autopilot reaches"};
  if (out.Headless && !out.Screenshot.empty()) return BadValue{"--screenshot needs the window; drop --headless"};
  if (out.Headless && out.CheckLayout) return BadValue{"--check-layout needs the window; drop --headless"};
  return std::nullopt;
}

}  // namespace

// A variable that is set but empty counts as unset. With neither variable usable the result is a
// relative path, so it depends on the directory the program is started from.
std::string DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/cashpress";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/cashpress";
  return ".cashpress";
}

bool ParseCommandLine(int argc, char** argv, CommandLine& out, int& exitCode) {
  CLI::App app{"Cash Press: push the money press down the track, stamp banknotes, pay the gates.", "cashpress"};
  app.set_help_flag("-h,--help", "Show this help and exit");
  app.footer(
      "Exit status: 0 done; 1 the data folder or a file could not be written (or is in use); 2 a bad flag, "
      "value or game file; 3 a level did not complete; 130 or 143 stopped by SIGINT or SIGTERM (after saving "
      "and writing the report).");
  // The options below hold references to the fields of raw and out, and app.parse writes through
  // them, so raw has to live in this scope beside app.
  RawValues raw;
  app.add_flag("--headless", out.Headless, "Run without a window at a fixed step");
  app.add_flag("--autoplay", out.Autoplay, "Let the autopilot play through the UI");
  app.add_option("--player", raw.Player, "The autopilot's player: skilled (default) or casual")->type_name("NAME");
  app.add_option("--levels", raw.Levels, "Stop after N completed levels; exit 3 when one does not complete")
      ->type_name("N");
  app.add_option("--seconds", raw.Seconds, "Stop after S simulated seconds")->type_name("S");
  app.add_option("--seed", raw.Seed, "Seed of the game's random source")->type_name("N");
  app.add_option("--data-dir", out.DataDir, "Folder of saves, settings, logs and analytics")
      ->default_str(DefaultDataDir())
      ->type_name("DIR");
  app.add_option("--assets", out.AssetsDir, "Another copy of the assets folder")->type_name("DIR");
  app.add_option("--config", out.ConfigFile, "Remote configuration file (JSON object of key: value)")
      ->type_name("FILE");
  app.add_option("--set", out.Sets, "Remote configuration value KEY=VALUE (repeatable; later wins)")
      ->type_name("KEY=VALUE");
  app.add_option("--report", out.ReportFile, "Write a JSON report of the run to FILE at exit")->type_name("FILE");
  app.add_option("--screenshot-dir", out.ScreenshotDir,
                 "Window and --autoplay: save a picture of every stage the autopilot reaches into DIR")
      ->type_name("DIR");
  app.add_option("--screenshot", out.Screenshot,
                 "Window only: run --seconds S (default 3) simulated seconds, save the frame as a PNG FILE, exit")
      ->type_name("FILE");
  app.add_option("--log-level", raw.LogLevel, "Level of the log file: trace, debug, info (default), warn, error, off")
      ->type_name("LEVEL");
  app.add_flag("--verbose", out.Verbose, "Show the log on stderr too (otherwise only warnings and errors)");
  app.add_option("--fixed-step", raw.FixedStep, "Seconds per headless frame (default 1/60)")->type_name("SECONDS");
  app.add_flag("--check-layout", out.CheckLayout,
               "Window only: count the overlapping or covered texts of every frame (report: layout_overlaps_max)");

  try {
    // CallForHelp derives from ParseError, so its handler has to come first; in the other order
    // --help would be reported as a bad flag with exit code 2.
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
  // Check asks app.count which options were given, so it can run only after a successful parse.
  if (const std::optional<BadValue> bad = Check(app, raw, out)) {
    std::cerr << "cashpress: " << bad->Message << "\n";
    exitCode = 2;
    return false;
  }
  // The default_str of --data-dir feeds the help text alone and leaves the variable untouched, so
  // a missing flag arrives here as an empty DataDir.
  if (out.DataDir.empty()) out.DataDir = DefaultDataDir();
  exitCode = 0;
  return true;
}
