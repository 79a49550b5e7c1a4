#pragma once
// Logging through spdlog: one console sink (stderr) and, once a data folder is
// known, a rotating log file "cashpress.log" inside it. Game code uses
// spdlog::info/warn/error.
#include <spdlog/spdlog.h>

#include <cstddef>
#include <string>

namespace engine {

struct LogOptions {
  // The level of the file ("trace".."off"); stderr shows the same lines when
  // Verbose, else only warnings and errors, so a run's own output stays readable.
  std::string Level = "info";
  bool Verbose = false;
  // A few files of a few megabytes: cashpress.log, then cashpress.1.log
  // (the older) up to cashpress.<MaxFiles>.log; the oldest is dropped.
  std::size_t MaxFileBytes = 4 * 1024 * 1024;
  std::size_t MaxFiles = 3;
};

// Sets the levels and, when dataDir is not empty, adds the log file. Safe to
// call more than once; the last call wins.
void InitLogging(const std::string& dataDir, const LogOptions& options = {});
// While muted, log lines go to the file only: for a caller that prints the
// same problems on stderr in its own words.
void SetConsoleMuted(bool muted);
// Lines logged at warning level or above since start (for the report and tests).
std::size_t LoggedWarnings();

}  // namespace engine
