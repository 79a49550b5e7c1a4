#pragma once
// Logging through spdlog: one console sink and, once a data folder is known, a
// file sink "cashpress.log" inside it. Game code uses spdlog::info/warn/error.
#include <spdlog/spdlog.h>

#include <string>

namespace engine {

// Sets the console level ("trace".."off") and, when dataDir is not empty, adds
// the log file. Safe to call more than once; the last call wins.
void InitLogging(const std::string& dataDir, const std::string& level = "info");
// Lines logged since start (for the report and tests).
std::size_t LoggedWarnings();

}  // namespace engine
