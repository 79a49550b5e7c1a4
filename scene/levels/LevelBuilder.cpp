/*
 * Turns parsed level records into node trees in the scene. BuildLevels calls Build for each file,
 * and Build makes one parent node per kind of content and fills it with one builder call per
 * record. SetGunLandingPoints works on levels that are already built: it finds their milestones
 * through the node name "Milestones" and skips those whose money gun or grid is not set.
 */
#include "scene/levels/LevelBuilder.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <string>

#include "core/LAYERS.h"
#include "core/TAGS.h"
#include "level/Interactable.h"
#include "level/Level.h"
#include "level/LevelManager.h"
#include "level/MovingPlatform.h"
#include "minigame/Milestone.h"
#include "minigame/MoneyGun.h"
#include "minigame/TargetPlaceObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "scene/levels/FurnitureBuilders.h"
#include "scene/levels/LevelGeometry.h"
#include "scene/levels/LevelLooks.h"
#include "scene/levels/LevelNodes.h"
#include "scene/templates/minigame/MilestoneTemplates.h"

namespace {

using engine::Node;
using engine::PrimitiveMesh;
using engine::Scene;
using Geo = LevelGeometry;
using Looks = LevelLooks;
using namespace LevelNodes;
using namespace FurnitureBuilders;

// Used for both the collider and the mesh of a blocked cell; both are raised by half of it so that
// the block stands on the ground.
constexpr float AREA_BLOCK_HEIGHT = 0.6f;

// Positions below are relative to the milestone's node, which stands at data.Z on the track's
// centre line. The transforms and the obstacle list are filled in first, and the milestone then
// goes to Furnish.
void BuildMilestone(Scene& scene, Node* parent, const LevelFile::Milestone& data, std::size_t index) {
  Node* node = Placed(scene, parent, fmt::format("Milestone_{}", index), {0.0f, 0.0f, data.Z});
  auto* milestone = node->AddComponent<Milestone>();

  // The stop line across the track.
  milestone->ColliderObject = Child(scene, node, "ColliderObject");
  AddVolume(milestone->ColliderObject, {2.0f * Geo::TRACK_HALF_WIDTH, 2.0f, 0.5f}, {0.0f, 1.0f, 0.0f},
            LAYERS::MILESTONE);
  Looks::AddShape(scene, node, "Line", PrimitiveMesh::Box, Looks::MilestoneLine(), {0.0f, 0.02f, 0.0f},
                  {2.0f * Geo::TRACK_HALF_WIDTH, 0.03f, 0.3f});

  // Silo and chest stand beside the track.
  Node* silo = Child(scene, node, "Silo", {-6.2f, 0.0f, 0.5f});
  Looks::AddShape(scene, silo, "Tank", PrimitiveMesh::Cylinder, Looks::Silo(), {0.0f, 2.5f, 0.0f}, {2.4f, 5.0f, 2.4f});
  Node* chest = Child(scene, node, "Chest", {6.2f, 0.0f, 0.5f});
  Looks::AddShape(scene, chest, "Box", PrimitiveMesh::RoundedBox, Looks::Chest(), {0.0f, 0.6f, 0.0f},
                  {2.0f, 1.2f, 1.4f});
  // The node lies on the chest's top edge at z = -0.7, half the depth of 1.4, and the lid's mesh
  // is shifted by the same 0.7 the other way. Turning the node therefore swings the lid about that
  // edge.
  Node* lid = Child(scene, chest, "Up", {0.0f, 1.2f, -0.7f});
  Looks::AddShape(scene, lid, "Lid", PrimitiveMesh::RoundedBox, Looks::Chest(), {0.0f, 0.15f, 0.7f},
                  {2.0f, 0.3f, 1.4f});

  milestone->PipeFinishTransform = Child(scene, node, "PipeFinishTransform", {-6.2f, 5.2f, 0.5f});
  milestone->GunDefaultTransform = Child(scene, node, "GunDefaultTransform", {0.0f, 0.0f, -1.2f});
  milestone->GunPlayTransform = Child(scene, node, "GunPlayTransform", {0.0f, 1.4f, 0.4f});

  // The stacking area ahead of the stop: rows along the track, columns across.
  Node* area = Child(scene, node, "StackArea");
  const int rows = static_cast<int>(data.Areas.size());
  for (int r = 0; r < rows; ++r) {
    const std::vector<bool>& row = data.Areas[static_cast<std::size_t>(r)];
    const int columns = static_cast<int>(row.size());
    for (int c = 0; c < columns; ++c) {
      // Columns are centred on the track: three give -1, 0 and 1 cell widths, four give -1.5,
      // -0.5, 0.5 and 1.5. The half cell added along z makes row 0 begin exactly at AREA_START.
      const glm::vec3 at{(static_cast<float>(c) - (columns - 1) * 0.5f) * Geo::AREA_CELL, 0.0f,
                         Geo::AREA_START + (static_cast<float>(r) + 0.5f) * Geo::AREA_CELL};
      Node* cell = Child(scene, area, fmt::format("Cell_{}_{}", r, c), at);
      // A blocked cell gets this volume and floor too; the blocker is added on top. The floor
      // covers 94% of the cell, which leaves a visible seam between neighbours.
      AddVolume(cell, {Geo::AREA_CELL, 0.2f, Geo::AREA_CELL}, {0.0f, 0.1f, 0.0f}, LAYERS::STACK_AREA);
      Looks::AddShape(scene, cell, "Floor", PrimitiveMesh::Box, Looks::StackArea(), {0.0f, 0.02f, 0.0f},
                      {Geo::AREA_CELL * 0.94f, 0.04f, Geo::AREA_CELL * 0.94f});
      // Shown where the cell is blocked; an inactive obstacle is an open cell.
      // Low enough that a landing bundle's downward cast starts above it and
      // meets it (a cast that starts inside a block passes through it).
      Node* blocker = Child(scene, area, fmt::format("AreaObstacle_{}_{}", r, c), at);
      AddVolume(blocker, {Geo::AREA_CELL, AREA_BLOCK_HEIGHT, Geo::AREA_CELL}, {0.0f, AREA_BLOCK_HEIGHT * 0.5f, 0.0f},
                LAYERS::STACK_OBSTACLE, false);
      Looks::AddShape(scene, blocker, "Mesh", PrimitiveMesh::RoundedBox, Looks::StackBlocked(),
                      {0.0f, AREA_BLOCK_HEIGHT * 0.5f, 0.0f}, {Geo::AREA_CELL, AREA_BLOCK_HEIGHT, Geo::AREA_CELL});
      // The file's true means open, hence the negation.
      blocker->SetActive(!row[static_cast<std::size_t>(c)]);
      // Open cells are listed as well, row by row, so with rows of equal width cell (r, c) is at
      // index r * columns + c.
      milestone->AreaObstacles.push_back(blocker);
    }
  }
  // Measured from the milestone's node, not in world z: three rows end at AREA_START plus three
  // cells.
  const float areaEnd = Geo::AREA_START + Geo::AREA_CELL * static_cast<float>(rows);
  milestone->BestParticleSpawn =
      Child(scene, node, "BestParticleSpawn", {0.0f, 2.0f, Geo::AREA_START + areaEnd * 0.5f});
  milestone->FinishTransform = Child(scene, node, "FinishTransform", {0.0f, 0.0f, areaEnd + 1.0f});
  // Silo, chest, the gun, the area's floor and the finish line.
  MilestoneTemplates::Furnish(scene, *milestone);
}

}  // namespace

Level* LevelBuilder::Build(Scene& scene, const LevelFile& file, Node* parent) {
  Node* root = scene.CreateNode(fmt::format("Level_{:02}", file.Number), parent);
  auto* level = root->AddComponent<Level>();
  level->SetPathStepCount(file.PathStepCount);

  // Gates of one group stand under one group node, in file order.
  Node* gates = Child(scene, root, "Gates");
  // Local to this call, so the same group name in two levels gives two separate group nodes.
  std::map<std::string, Node*> groups;
  for (std::size_t i = 0; i < file.Gates.size(); ++i) {
    const LevelFile::Gate& gate = file.Gates[i];
    Node* gateParent = gates;
    if (!gate.Group.empty()) {
      // The first use of a name inserts a null pointer, and assigning through the reference stores
      // the new node in the map. Gates with groups "a", none and "a" give one DoorGroup_a holding
      // the first and third, while the second stands directly under Gates.
      Node*& group = groups[gate.Group];
      if (!group) group = Child(scene, gates, "DoorGroup_" + gate.Group);
      gateParent = group;
    }
    BuildGate(scene, gateParent, gate, i);
  }
  Node* floors = Child(scene, root, "Floors");
  for (std::size_t i = 0; i < file.Floors.size(); ++i) BuildFloor(scene, floors, file.Floors[i], i);
  Node* obstacles = Child(scene, root, "Obstacles");
  for (std::size_t i = 0; i < file.Obstacles.size(); ++i) BuildObstacle(scene, obstacles, file.Obstacles[i], i);
  Node* trampolines = Child(scene, root, "Trampolines");
  for (std::size_t i = 0; i < file.Trampolines.size(); ++i) BuildTrampoline(scene, trampolines, file.Trampolines[i], i);
  Node* pipes = Child(scene, root, "EnemyPipes");
  for (std::size_t i = 0; i < file.EnemyPipes.size(); ++i) BuildEnemyPipe(scene, pipes, file.EnemyPipes[i], i);
  Node* platforms = Child(scene, root, "MovingPlatforms");
  for (std::size_t i = 0; i < file.MovingPlatforms.size(); ++i)
    BuildMovingPlatform(scene, platforms, file.MovingPlatforms[i], i);
  // SetGunLandingPoints looks this node up by name, so the two strings must stay the same.
  Node* milestones = Child(scene, root, "Milestones");
  for (std::size_t i = 0; i < file.Milestones.size(); ++i) BuildMilestone(scene, milestones, file.Milestones[i], i);

  // A spawn point the file leaves out gets no node, and the level's pointer to it is not touched
  // here.
  if (file.CollectablePipeSpawn)
    level->CollectablePipeSpawnTransform = Placed(scene, root, "CollectablePipeSpawn", *file.CollectablePipeSpawn);
  if (file.CollectableKeySpawn)
    level->CollectableKeySpawnTransform = Placed(scene, root, "CollectableKeySpawn", *file.CollectableKeySpawn);
  if (file.DoublePressGateSpawn)
    level->DoublePressGateSpawnTransform = Placed(scene, root, "DoublePressGateSpawn", *file.DoublePressGateSpawn);
  level->LevelEndTransform = Placed(scene, root, "LevelEndTransform", file.LevelEndPosition);

  // Hidden until the level manager activates it.
  root->SetActive(false);
  return level;
}

// The result follows the order of files. The manager receives its own copy of the pointers, which
// replaces whatever list it had; the nodes themselves belong to the scene tree.
std::vector<Level*> LevelBuilder::BuildLevels(Scene& scene, LevelManager* levelManager,
                                              const std::vector<LevelFile>& files) {
  Node* root = scene.CreateNode(LEVELS_ROOT);
  std::vector<Level*> levels;
  levels.reserve(files.size());
  for (const LevelFile& file : files) levels.push_back(Build(scene, file, root));
  if (levelManager) levelManager->Levels = levels;
  return levels;
}

// Can be called again with other counts: target nodes still in the lists are moved rather than
// made anew, missing ones are created and surplus ones dropped.
void LevelBuilder::SetGunLandingPoints(Scene& scene, const std::vector<Level*>& levels,
                                       const std::vector<int>& stacksPerShot, float spacing) {
  for (Level* level : levels) {
    Node* milestones = level ? level->GetNode()->Find("Milestones") : nullptr;
    if (!milestones) continue;
    for (Node* node : milestones->Children()) {
      const auto* milestone = node->GetComponent<Milestone>();
      TargetPlaceObject* grid =
          milestone && milestone->MoneyGun ? milestone->MoneyGun->TargetPlaceObject : nullptr;
      if (!grid) continue;
      for (std::size_t k = 0; k < stacksPerShot.size(); ++k) {
        // One new entry is enough, because k rises by one from 0 and the earlier entries exist by
        // then.
        if (grid->TargetObjectsList.size() <= k) grid->TargetObjectsList.emplace_back();
        std::vector<Node*>& targets = grid->TargetObjectsList[k].Targets;
        // A count of zero or below becomes 1, so each gun level listed has a landing point.
        const std::size_t count = static_cast<std::size_t>(std::max(stacksPerShot[k], 1));
        // Surplus targets are switched off before the list is cut, because resize drops only the
        // pointers and the nodes stay under the grid.
        for (std::size_t i = count; i < targets.size(); ++i) targets[i]->SetActive(false);
        if (targets.size() > count) targets.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
          // Integer division pairs the points up: i = 0, 1, 2, 3, 4 gives side 0, 1, 1, 2, 2. Odd
          // i goes to positive x, so a spacing of 1 yields x = 0, 1, -1, 2, -2.
          const int side = static_cast<int>(i + 1) / 2;
          const float x = static_cast<float>(i % 2 == 1 ? side : -side) * spacing;
          // True when the list has run out, so the push makes targets[i] valid for the next line.
          // The name carries the gun level, k + 1.
          if (i == targets.size()) targets.push_back(Child(scene, grid->GetNode(), fmt::format("Target_{}_{}", k + 1, i)));
          targets[i]->SetLocalPosition({x, 0.0f, 0.0f});
        }
      }
    }
  }
}

std::vector<Level*> BuildLevels(Scene& scene, LevelManager* levelManager, const std::vector<LevelFile>& files) {
  return LevelBuilder::BuildLevels(scene, levelManager, files);
}
