/*
 * Builds spdlog's default logger from a stderr sink, a sink that counts warnings and, given a data
 * folder, a rotating file. A message must pass the logger's level and then each sink's own, which
 * is how one stream gives different output per sink. The counter is a global outside the logger,
 * so calling InitLogging again replaces the sinks but keeps the count.
 */
#include "platform/core/Log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>

namespace engine {

namespace {
std::atomic<std::size_t> gWarnings{0};
std::shared_ptr<spdlog::sinks::sink> gConsole;
spdlog::level::level_enum gConsoleLevel = spdlog::level::warn;

class CountingSink final : public spdlog::sinks::base_sink<std::mutex> {
 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    if (msg.level >= spdlog::level::warn) ++gWarnings;
  }
  void flush_() override {}
};
}  // namespace

void InitLogging(const std::string& dataDir, const LogOptions& options) {
  // spdlog turns a level name it does not know into off; the logger itself still passes warnings,
  // so they are counted even then.
  const spdlog::level::level_enum level = spdlog::level::from_str(options.Level);
  std::vector<spdlog::sink_ptr> sinks;
  auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
  // Without Verbose, "info" becomes warn here, while "error" stays error because it is already
  // stricter.
  console->set_level(options.Verbose ? level : std::max(level, spdlog::level::warn));
  sinks.push_back(console);
  gConsole = console;
  gConsoleLevel = console->level();
  auto counting = std::make_shared<CountingSink>();
  counting->set_level(spdlog::level::warn);
  sinks.push_back(counting);
  if (!dataDir.empty()) {
    std::error_code ec;
    // The error code overload does not throw for a folder that cannot be made; opening the file
    // then fails and is handled below.
    std::filesystem::create_directories(dataDir, ec);
    try {
      auto file = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(
          (std::filesystem::path(dataDir) / "cashpress.log").string(), std::max<std::size_t>(options.MaxFileBytes, 1),
          options.MaxFiles);
      file->set_level(level);
      sinks.push_back(file);
    } catch (const spdlog::spdlog_ex& e) {
      // Play goes on without a log file.
      console->log(spdlog::details::log_msg("", spdlog::level::warn, e.what()));
    }
  }
  auto logger = std::make_shared<spdlog::logger>("cashpress", sinks.begin(), sinks.end());
  // Warnings are counted whatever the file keeps.
  logger->set_level(std::min(level, spdlog::level::warn));
  logger->set_pattern("[%H:%M:%S.%e] [%l] %v");
  // Warnings are flushed at once, so they are in the file even if the process dies soon after.
  logger->flush_on(spdlog::level::warn);
  spdlog::set_default_logger(logger);
}

void SetConsoleMuted(bool muted) {
  // Unmuting returns to the level InitLogging chose; before the first InitLogging there is no
  // console sink and this does nothing.
  if (gConsole) gConsole->set_level(muted ? spdlog::level::off : gConsoleLevel);
}

std::size_t LoggedWarnings() { return gWarnings.load(); }

}  // namespace engine
