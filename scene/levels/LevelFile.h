#pragma once
// One level as its file describes it (assets/levels/level_NN.json, see the
// README there): plain records, already checked by the loader, in world units
// (x across the track, y up, z along it; the player starts at z = 0).
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/enums/GateType.h"
#include "core/enums/MoveType.h"
#include "core/enums/SlidingType.h"
#include "core/enums/SlotType.h"
#include "core/enums/TrampolineType.h"

struct LevelFile {
  // Gate variants: a plain gate, one that raises hidden parts when it unlocks,
  // and one that keeps sliding.
  enum class GateKind : int { Door = 0, Secret = 1, Sliding = 2 };
  // Obstacle variants: a turning knife and a spinning saw (furniture the level
  // drives) and a plain block (a volume only).
  enum class ObstacleKind : int { Knife = 0, Saw = 1, Block = 2 };

  struct Gate {
    glm::vec3 Position{0.0f};
    float Width = 4.6f;
    GateType Type = GateType::Rate;
    int Value = 1;          // the effect when passed; may be negative
    float Hardness = 1.0f;  // the price factor
    std::string Name;       // the caption
    GateKind Kind = GateKind::Door;
    std::string Group;                           // gates sharing a group name grey each other out; empty: no group
    std::vector<glm::vec3> SecretParts;          // Secret: offsets of the hidden parts from the gate
    SlidingType Sliding = SlidingType::ToRight;  // Sliding only
    float ZDifference = 1.5f;                    // Sliding ToBack / ToFront
    float AnimTime = 1.5f;
  };
  struct Floor {
    glm::vec3 Position{0.0f};  // centre of the slot grid
    SlotType Type = SlotType::Plus;
    int Effect = 0;
    bool Passive = false;  // lays grey banknotes that only count once stamped
    int Columns = 1;       // across the track, 1.15 apart
    int Rows = 1;          // along the track, 0.5 apart
    // World positions of the slots, on the print grid.
    std::vector<glm::vec3> Slots;
  };
  struct Obstacle {
    ObstacleKind Kind = ObstacleKind::Block;
    glm::vec3 Position{0.0f};
    glm::vec3 Size{1.0f};
    float RotateTime = 4.0f;   // Knife: seconds per turn
    float RotateSpeed = 2.0f;  // Saw: seconds per turn
  };
  struct Trampoline {
    glm::vec3 Position{0.0f};
    TrampolineType Type = TrampolineType::Positive;
  };
  struct EnemyPipe {
    glm::vec3 Position{0.0f};
  };
  struct MovingPlatform {
    glm::vec3 Position{0.0f};
    ::MoveType MoveType = ::MoveType::ToLeft;
    glm::vec3 Size{2.3f, 1.0f, 1.0f};
  };
  struct Milestone {
    float Z = 0.0f;
    // Stacking-area cells, row by row (rows go along the track): true = open.
    std::vector<std::vector<bool>> Areas;
  };

  std::string FileName;  // "level_03.json"
  int Number = 0;        // 3
  std::string Name;
  int PathStepCount = 5;
  glm::vec3 LevelEndPosition{0.0f};
  std::optional<glm::vec3> CollectablePipeSpawn;
  std::optional<glm::vec3> CollectableKeySpawn;
  std::optional<glm::vec3> DoublePressGateSpawn;
  std::vector<Gate> Gates;
  std::vector<Floor> Floors;
  std::vector<Obstacle> Obstacles;
  std::vector<Trampoline> Trampolines;
  std::vector<EnemyPipe> EnemyPipes;
  std::vector<MovingPlatform> MovingPlatforms;
  std::vector<Milestone> Milestones;
};
