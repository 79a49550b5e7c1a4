#pragma once
// The milestone's content: a silo of ten levels, a chest whose look grows with
// the silo level, the money gun with its ten looks, its rest and play poses and
// its landing grid, the stacking area (open slots and blocked ones), the stop
// trigger and the finish line the gun's aim must reach.
//
// Geometry, relative to the milestone's node: the stop line at z = 0, the gun
// resting 1.2 behind it and playing 1.4 high just past it, its barrel tilted
// down so that its aim meets the floor about 3.85 ahead; the stacking area from
// z = 2 in cells of 1.28 (two bundles by two), a solid floor under it, and the
// finish line one unit past the area's end, a thin band at floor height so that
// the aim meets it when its point on the floor does.
#include <vector>

#include "platform/core/Template.h"

class Milestone;
class MoneyGun;
namespace engine {
class Node;
class Scene;
}  // namespace engine

class MilestoneTemplates {
 public:
  MilestoneTemplates() = delete;

  static constexpr int SILO_LEVEL_COUNT = 10;
  static constexpr int GUN_LEVEL_COUNT = 10;
  static constexpr float BARREL_TILT = 20.0f;  // degrees down from level
  static constexpr float AREA_START = 2.0f;
  static constexpr float AREA_CELL = 1.28f;
  static constexpr float GUN_PLAY_HEIGHT = 1.4f;

  // Stacks fired by one shot at a gun level (1..10): 1, 1, 2, 2, 3, 3, 4, 4, 5, 5.
  static int StacksPerShot(int level);

  // The money gun: barrel, recoil node, ten looks with their poses, pointer,
  // reload bar, spawn point, aim point and the landing grid with one set of
  // landing points per level.
  static engine::Template MakeMoneyGun();

  // The pooled burst of a best result (a BestParticle).
  static engine::Template MakeBestParticle();

  // A whole milestone; areas lists the stacking-area cells row by row (rows go
  // along the track), true for an open cell.
  static engine::Template MakeMilestone(std::vector<std::vector<bool>> areas);

  // Adds what a milestone node still lacks to play the mini game: the silo and
  // chest components with their level parts (on the "Silo" and "Chest" children
  // when there are such, with the lid at "Chest/Up"), the labels and bars, the
  // milestone's fill display, the money gun at GunDefaultTransform, a solid
  // floor under the AreaObstacles slots (bundles settle only on something
  // solid), and the finish line at FinishTransform. The stop trigger, the points, the area cells
  // and AreaObstacles are the caller's. Call it before the milestone is
  // initialised.
  static void Furnish(engine::Scene& scene, Milestone& milestone);
};
