// The log file keeps what --log-level asks for and stays a few files of a
// bounded size however long the game runs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/Log.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, not as an error.
std::string Read(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Gives each test an empty directory, with the process id in its name so that test processes
// running side by side do not share one.
class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::remove_all(mDir);
    fs::create_directories(mDir);
  }
  void TearDown() override {
    spdlog::set_default_logger(mPrevious);  // the other tests log as before
    fs::remove_all(mDir);
  }
  fs::path mDir = fs::temp_directory_path() / ("cashpress-log-" + std::to_string(::getpid()));
  // Taken while the fixture is built, before the test body calls InitLogging; the shared pointer
  // keeps the earlier logger alive until TearDown.
  std::shared_ptr<spdlog::logger> mPrevious = spdlog::default_logger();
};

TEST_F(LogTest, TheFileRotatesIntoAFewBoundedFiles) {
  engine::LogOptions o;
  o.MaxFileBytes = 4000;
  // Counts the rotated files beside the current one, so 2 allows three files. The 400 messages
  // alone come to about 24000 bytes against room for 12000, so the oldest lines must be dropped.
  o.MaxFiles = 2;
  engine::InitLogging(mDir.string(), o);
  for (int i = 0; i < 400; ++i) spdlog::info("line {} of a long run, padded to a realistic length ........", i);
  spdlog::default_logger()->flush();

  EXPECT_TRUE(fs::exists(mDir / "cashpress.log"));
  EXPECT_TRUE(fs::exists(mDir / "cashpress.1.log"));
  EXPECT_TRUE(fs::exists(mDir / "cashpress.2.log"));
  EXPECT_FALSE(fs::exists(mDir / "cashpress.3.log"));
  for (const char* name : {"cashpress.log", "cashpress.1.log", "cashpress.2.log"})
    EXPECT_LE(fs::file_size(mDir / name), 4000u) << name;
  // The newest lines are in the current file, the oldest are gone.
  EXPECT_NE(Read(mDir / "cashpress.log").find("line 399 "), std::string::npos);
  EXPECT_EQ(Read(mDir / "cashpress.2.log").find("line 0 "), std::string::npos);
}

TEST_F(LogTest, TheFileFollowsTheLevelAndWarningsAreCountedWhateverItKeeps) {
  for (const char* level : {"debug", "info", "warn", "error"}) {
    SCOPED_TRACE(level);
    // Starts each level with a new file, or lines kept by the more talkative level before it would
    // still be found.
    fs::remove(mDir / "cashpress.log");
    engine::LogOptions o;
    o.Level = level;
    engine::InitLogging(mDir.string(), o);
    const std::size_t before = engine::LoggedWarnings();
    spdlog::debug("a debug line");
    spdlog::info("an info line");
    spdlog::warn("a warning line");
    spdlog::default_logger()->flush();
    const std::string text = Read(mDir / "cashpress.log");
    // A line is kept when the file's level ranks no higher than its own: at "warn" only the
    // warning appears, at "error" none of the three does, yet the warning is still counted.
    const auto rank = spdlog::level::from_str(level);
    EXPECT_EQ(text.find("a debug line") != std::string::npos, rank <= spdlog::level::debug) << text;
    EXPECT_EQ(text.find("an info line") != std::string::npos, rank <= spdlog::level::info) << text;
    EXPECT_EQ(text.find("a warning line") != std::string::npos, rank <= spdlog::level::warn) << text;
    EXPECT_EQ(engine::LoggedWarnings(), before + 1);
  }
}

}  // namespace
