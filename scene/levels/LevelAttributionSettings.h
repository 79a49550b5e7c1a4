#pragma once
// The attribution service's event tokens for completed levels 10, 20, 30, 40
// and 50, read from the "Attribution" section of assets/scene.json:
//   "Attribution": {"10": "abc123", "20": "def456", ...}
// A level the section leaves out keeps its placeholder token ("lvl10", ...).
#include <map>
#include <string>
#include <string_view>
#include <vector>

class LevelAttributionSettings {
 public:
  LevelAttributionSettings() = delete;

  static constexpr const char* SECTION = "Attribution";

  // The tokens from the scene file at path; a file that cannot be read or has
  // no section gives the placeholders. Problems (file: field: problem) are
  // appended and logged; the entry concerned keeps its placeholder.
  static std::map<int, std::string> Load(const std::string& path, std::vector<std::string>& problems);
  // The same from the file's text; fileName names it in the messages.
  static std::map<int, std::string> Parse(const std::string& fileName, std::string_view text,
                                          std::vector<std::string>& problems);
};
