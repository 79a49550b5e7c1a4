#include "platform/core/Log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <atomic>
#include <filesystem>
#include <mutex>

namespace engine {

namespace {
std::atomic<std::size_t> gWarnings{0};

class CountingSink final : public spdlog::sinks::base_sink<std::mutex> {
 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    if (msg.level >= spdlog::level::warn) ++gWarnings;
  }
  void flush_() override {}
};
}  // namespace

void InitLogging(const std::string& dataDir, const std::string& level) {
  std::vector<spdlog::sink_ptr> sinks;
  auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
  console->set_level(spdlog::level::from_str(level));
  sinks.push_back(console);
  sinks.push_back(std::make_shared<CountingSink>());
  if (!dataDir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    try {
      auto file = std::make_shared<spdlog::sinks::basic_file_sink_mt>(
          (std::filesystem::path(dataDir) / "cashpress.log").string(), false);
      file->set_level(spdlog::level::debug);
      sinks.push_back(file);
    } catch (const spdlog::spdlog_ex& e) {
      // Play goes on without a log file.
      console->log(spdlog::details::log_msg("", spdlog::level::warn, e.what()));
    }
  }
  auto logger = std::make_shared<spdlog::logger>("cashpress", sinks.begin(), sinks.end());
  logger->set_level(spdlog::level::debug);
  logger->set_pattern("[%H:%M:%S.%e] [%l] %v");
  logger->flush_on(spdlog::level::warn);
  spdlog::set_default_logger(logger);
}

std::size_t LoggedWarnings() { return gWarnings.load(); }

}  // namespace engine
