#pragma once
// Reads and checks the level files (assets/levels/level_NN.json). Every problem
// becomes one line "file: field: problem", for instance
//   level_03.json: gates[2].type: expected one of Rate, Width, Length, Range, got "Speed"
// and nothing is thrown: a caller decides what a broken level means (the game
// refuses to start on one).
#include <string>
#include <string_view>
#include <vector>

#include "scene/levels/LevelFile.h"

class LevelLoader {
 public:
  static constexpr const char* LEVELS_FOLDER = "levels";

  // Checks one level text; fileName names it in the messages and gives its
  // number (level_03.json is level 3). Appends one line per problem; true when
  // there was none, and out then holds the level.
  static bool Parse(const std::string& fileName, std::string_view text, LevelFile& out,
                    std::vector<std::string>& problems);
  // Reads the file at path, then Parse with its file name.
  static bool LoadFile(const std::string& path, LevelFile& out, std::vector<std::string>& problems);
  // Every level file of assetsDir/levels, in number order. The numbers must
  // run from 1 without gaps or repeats. Returns the levels that loaded; the
  // game is whole only when problems stayed empty. Each problem is also logged.
  static std::vector<LevelFile> LoadAll(const std::string& assetsDir, std::vector<std::string>& problems);
};
