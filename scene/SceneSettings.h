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

// The money gun's landing points: how many bundles one shot fires at each gun
// level (1..10) and how far apart across the track they land. They set how fast
// a visit can fill its stacking area, so they are tuned with the areas.
struct MoneyGunSettings {
  static constexpr int LEVEL_COUNT = 10;
  std::vector<int> StacksPerShot{1, 1, 2, 2, 3, 3, 4, 4, 5, 5};
  float StackSpacing = 1.56f;  // two places of the landing grid
};

// The shape of the level-end track (its step prices and count are remote values).
struct LevelEndSettings {
  float StepLength = 12.0f;         // room for a wall's 20 stripes in front of it
  float FirstStepDistance = 12.0f;  // run-up from the track's start to step 0
  float MultiplierIncrease = 0.2f;  // multiplier added per step: step 29 gives x7
};

struct SceneSettings {
  GameOptionsSettings GameOptions;
  TapOnTimeSettings TapOnTime;
  CountdownSettings Countdown;
  MoneyGunSettings MoneyGun;
  LevelEndSettings LevelEnd;

  // Reads path; problems are appended (one line each) and logged.
  static SceneSettings Load(const std::string& path, std::vector<std::string>* problems = nullptr);
};
