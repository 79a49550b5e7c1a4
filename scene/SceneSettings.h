#pragma once
// The values a level designer sets in the game scene, read from
// assets/scene.json. Every field has a default; a file or field that cannot be
// used is reported (file, field, problem) and its default kept.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "core/enums/GameMechanics.h"
#include "core/enums/TapOnTime2DAlignments.h"
#include "core/enums/TapOnTimeTypes.h"

struct GameOptionsSettings {
  GameMechanics GameMechanic = GameMechanics::Swipe;
  bool UseCountdown = false;
  bool UseIncremental = true;
  bool UseMerge = false;
  bool UseLevelProgressionBar = true;
  bool ShowIncrementalInGame = false;
};

// The tap-on-time mechanic: a bar on the HUD or a target in the world.
struct TapOnTimeSettings {
  TapOnTimeTypes Type = TapOnTimeTypes::Type2D;
  TapOnTime2DAlignments Alignment = TapOnTime2DAlignments::Horizontal;
  glm::vec3 TargetPosition{0.0f, 2.5f, 14.0f};  // the 3D target, world units
  float FireInterval = 1.0f;                    // seconds between taps the bar takes
};

struct CountdownSettings {
  std::string FinishText = "GO!";
};

struct SceneSettings {
  GameOptionsSettings GameOptions;
  TapOnTimeSettings TapOnTime;
  CountdownSettings Countdown;

  // Reads path; problems are appended (one line each) and logged.
  static SceneSettings Load(const std::string& path, std::vector<std::string>* problems = nullptr);
};
