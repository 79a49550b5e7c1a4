#pragma once
// Turns loaded level files into scene content: one node per level carrying a
// Level, with its gates, floors, obstacles, trampolines, enemy pipes, moving
// platforms and milestones below it, each as a node tree with its component,
// trigger volumes on the layers and tags the game tests, and a procedural look.
// Levels are built inactive; the level manager shows the one it activates.
#include <vector>

#include "scene/levels/LevelFile.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine
class Level;
class LevelManager;

class LevelBuilder {
 public:
  static constexpr const char* LEVELS_ROOT = "Levels";

  // One level under parent (the scene root when null), named "Level_NN".
  static Level* Build(engine::Scene& scene, const LevelFile& file, engine::Node* parent = nullptr);
  // Every file in order under a "Levels" root node; the result also becomes
  // levelManager->Levels when a manager is given. Call before the game's
  // start-up, like any other scene content.
  static std::vector<Level*> BuildLevels(engine::Scene& scene, LevelManager* levelManager,
                                         const std::vector<LevelFile>& files);
  // Lays the landing points of every milestone's money gun in these levels:
  // stacksPerShot[k] bundles per shot at gun level k + 1, spacing apart across
  // the track, the first in the middle and then alternately right and left.
  static void SetGunLandingPoints(engine::Scene& scene, const std::vector<Level*>& levels,
                                  const std::vector<int>& stacksPerShot, float spacing);
};

// The same as LevelBuilder::BuildLevels.
std::vector<Level*> BuildLevels(engine::Scene& scene, LevelManager* levelManager, const std::vector<LevelFile>& files);
