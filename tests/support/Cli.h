#pragma once
// Running the game binary from a test: the command line as a user types it,
// its exit status and everything it printed, and a fresh folder per test.
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace cli {

struct Result {
  int Status = -1;  // the exit code, or -1 when the process did not exit normally
  std::string Output;
};

// A shell command line, with its stderr joined to its stdout.
inline Result RunCommand(const std::string& command) {
  const std::string cmd = command + " 2>&1";
  Result r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  while (fgets(buf.data(), buf.size(), p)) r.Output += buf.data();
  const int st = pclose(p);
  r.Status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

inline Result Run(const std::string& args) { return RunCommand(std::string(CASHPRESS_BINARY) + " " + args); }

// An empty folder of the test's own under the system's temporary folder.
inline std::filesystem::path TempDir(const std::string& name) {
  namespace fs = std::filesystem;
  fs::path d = fs::temp_directory_path() / ("cashpress-e2e-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The report a run wrote; a discarded (null) value when it is missing or not JSON.
inline nlohmann::json ReadJson(const std::filesystem::path& path) {
  return nlohmann::json::parse(ReadText(path), nullptr, false);
}

}  // namespace cli
