#pragma once
// Templates of the level scaffolding: one step of the straight path, the shared
// level-end track with its pooled line, and the three pooled pick-ups a level
// spawns (new pipe, key, double-press gate). Apply hands them to the managers
// that copy them.
#include "platform/core/Template.h"

class LevelManager;
class PathManager;
class PoolManager;

class LevelTemplates {
 public:
  LevelTemplates() = delete;

  // Initial pool sizes of the pick-ups: one level is active at a time.
  static constexpr int PICKUP_POOL_SIZE = 1;
  static constexpr int EFFECT_POOL_SIZE = 2;  // unlock and best-result bursts resting at start-up

  static engine::Template PathStep();
  // The level-end track; its shape (step spacing, run-up, multiplier per step)
  // is the scene's, the defaults those of the shipped scene.
  static engine::Template LevelEndTrack(float stepLength = 12.0f, float firstStepDistance = 12.0f,
                                        float multiplierIncrease = 0.2f);
  static engine::Template LevelEndLine();
  static engine::Template CollectablePipe();
  static engine::Template CollectableKey();
  static engine::Template DoublePressGate();

  // The path manager lays PathStep under each level (HasCreatePath on, no level
  // end of its own: the level manager's shared track ends every level); the
  // level manager makes its track from LevelEndTrack; the pool gets the
  // pick-up and level-end line templates where its entries are still empty. Any
  // of them may be null.
  static void Apply(PathManager* pathManager, LevelManager* levelManager, PoolManager* poolManager);
};
