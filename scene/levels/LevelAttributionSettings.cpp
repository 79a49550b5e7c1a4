/*
 * Reads one section of the scene file into a map from level number to event token. The map starts
 * as the level manager's default tokens and an entry that passes the checks overwrites its
 * default, so the result has the same keys whatever the file holds. Load reads the file and hands
 * its text to Parse, which appends each problem to the caller's list and logs it as well.
 */
#include "scene/levels/LevelAttributionSettings.h"

#include <spdlog/spdlog.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "level/LevelManager.h"
#include "platform/json/JsonParse.h"

std::map<int, std::string> LevelAttributionSettings::Load(const std::string& path,
                                                          std::vector<std::string>& problems) {
  std::ifstream in(path, std::ios::binary);
  // The scene settings report a missing or unreadable scene file already.
  if (!in) return LevelManager::DefaultAttributionTokens();
  std::stringstream buffer;
  buffer << in.rdbuf();
  return Parse(std::filesystem::path(path).filename().string(), buffer.str(), problems);
}

std::map<int, std::string> LevelAttributionSettings::Parse(const std::string& fileName, std::string_view text,
                                                           std::vector<std::string>& problems) {
  std::map<int, std::string> tokens = LevelManager::DefaultAttributionTokens();
  engine::OrderedJson doc;
  std::string error;
  // A broken scene file is the scene settings' to report.
  if (!engine::ParseJson(text, doc, error) || !doc.is_object() || !doc.contains(SECTION)) return tokens;

  auto report = [&](const std::string& field, const std::string& what) {
    problems.push_back(fileName + ": " + field + ": " + what);
    spdlog::warn("{}: {}: {}", fileName, field, what);
  };
  const engine::OrderedJson& section = doc[SECTION];
  if (!section.is_object()) {
    report(SECTION, "expected an object {\"10\": \"token\", ...}, got " + engine::DumpJson(section));
    return tokens;
  }
  for (auto it = section.begin(); it != section.end(); ++it) {
    const std::string field = std::string(SECTION) + "." + it.key();
    // Zero stands for no match. Keys are compared as text with the numbers already in the map, so
    // "10" matches while "010" does not.
    int level = 0;
    for (const auto& [number, placeholder] : tokens)
      if (std::to_string(number) == it.key()) level = number;
    if (level == 0) {
      report(field, "only levels 10, 20, 30, 40 and 50 have an attribution event");
      continue;
    }
    const engine::OrderedJson& value = it.value();
    // get_ref runs only once is_string has passed. A number or an empty text is reported and the
    // level keeps its default.
    if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
      report(field, "expected a non-empty token text, got " + engine::DumpJson(value));
      continue;
    }
    tokens[level] = value.get<std::string>();
  }
  return tokens;
}
