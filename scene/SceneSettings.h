#pragma once
// The values a level designer sets in the game scene, read from
// assets/scene.json. Every field has a default; a file or field that cannot be
// used is reported (file, field, problem) and its default kept.
#include <string>
#include <vector>

#include "core/enums/GameMechanics.h"

struct GameOptionsSettings {
  GameMechanics GameMechanic = GameMechanics::Swipe;
  bool UseCountdown = false;
  bool UseIncremental = true;
  bool UseMerge = false;
  bool UseLevelProgressionBar = true;
  bool ShowIncrementalInGame = false;
};

struct SceneSettings {
  GameOptionsSettings GameOptions;

  // Reads path; problems are appended (one line each) and logged.
  static SceneSettings Load(const std::string& path, std::vector<std::string>* problems = nullptr);
};
