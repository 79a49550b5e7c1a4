#include "scene/levels/LevelBuilder.h"

#include <fmt/format.h>

#include <map>
#include <string>

#include "core/LAYERS.h"
#include "core/TAGS.h"
#include "level/Interactable.h"
#include "level/Level.h"
#include "level/LevelManager.h"
#include "level/MovingPlatform.h"
#include "minigame/Milestone.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "scene/levels/LevelGeometry.h"
#include "scene/levels/LevelLooks.h"
#include "scene/templates/minigame/MilestoneTemplates.h"

namespace {

using engine::Node;
using engine::PrimitiveMesh;
using engine::Scene;
using Geo = LevelGeometry;
using Looks = LevelLooks;

constexpr float GATE_HEIGHT = 3.0f;
constexpr float GATE_POST = 0.25f;
constexpr float PAY_AREA_DEPTH = 10.0f;  // 20 stripes 0.5 apart in front of the gate
constexpr float SECRET_PART_HEIGHT = 2.75f;

engine::BoxCollider* AddVolume(Node* node, const glm::vec3& size, const glm::vec3& center, int layer,
                               bool trigger = true) {
  node->SetLayer(layer);
  auto* volume = node->AddComponent<engine::BoxCollider>();
  volume->SetSize(size);
  volume->SetCenter(center);
  volume->SetIsTrigger(trigger);
  return volume;
}

Node* Child(Scene& scene, Node* parent, const std::string& name, const glm::vec3& localPosition = glm::vec3(0.0f)) {
  Node* node = scene.CreateNode(name, parent);
  node->SetLocalPosition(localPosition);
  return node;
}

// A node at a world position under parent (whose own placement may differ).
Node* Placed(Scene& scene, Node* parent, const std::string& name, const glm::vec3& worldPosition) {
  Node* node = scene.CreateNode(name, parent);
  node->SetPosition(worldPosition);
  return node;
}

std::string ValueCaption(int value) { return value > 0 ? "+" + std::to_string(value) : std::to_string(value); }

void BuildGate(Scene& scene, Node* parent, const LevelFile::Gate& gate, std::size_t index) {
  const char* kind = gate.Kind == LevelFile::GateKind::Secret    ? "SecretDoor"
                     : gate.Kind == LevelFile::GateKind::Sliding ? "SlidingDoor"
                                                                 : "Door";
  Node* node = Placed(scene, parent, fmt::format("{}_{}", kind, index), gate.Position);
  node->AddComponent<Interactable>();
  // The gate's own volume, which the machine passes through.
  AddVolume(node, {gate.Width, GATE_HEIGHT, 0.4f}, {0.0f, GATE_HEIGHT * 0.5f, 0.0f}, LAYERS::GATE);

  const float half = gate.Width * 0.5f;
  Node* look = Child(scene, node, "GateObject");
  Looks::AddShape(scene, look, "PostLeft", PrimitiveMesh::RoundedBox, Looks::GateFrame(),
                  {-half + GATE_POST * 0.5f, GATE_HEIGHT * 0.5f, 0.0f}, {GATE_POST, GATE_HEIGHT, GATE_POST});
  Looks::AddShape(scene, look, "PostRight", PrimitiveMesh::RoundedBox, Looks::GateFrame(),
                  {half - GATE_POST * 0.5f, GATE_HEIGHT * 0.5f, 0.0f}, {GATE_POST, GATE_HEIGHT, GATE_POST});
  Looks::AddShape(scene, look, "TopBar", PrimitiveMesh::RoundedBox, Looks::GateFrame(), {0.0f, GATE_HEIGHT, 0.0f},
                  {gate.Width, GATE_POST, GATE_POST});
  Looks::AddShape(scene, look, "Panel", PrimitiveMesh::Box, Looks::GatePanel(gate.Type),
                  {0.0f, GATE_HEIGHT * 0.5f, 0.0f}, {gate.Width - 2.0f * GATE_POST, GATE_HEIGHT - GATE_POST, 0.06f});
  Looks::AddLabel(scene, node, "MultiplierText", ValueCaption(gate.Value), {0.0f, 2.1f, -0.1f}, 0.8f);
  Looks::AddLabel(scene, node, "NameText", gate.Name, {0.0f, 1.1f, -0.1f}, 0.4f);
  Looks::AddLabel(scene, node, "UpNameText", gate.Name, {0.0f, GATE_HEIGHT + 0.6f, 0.0f}, 0.4f)->SetActive(false);

  // The payment area in front of the gate, where stamps pay its price.
  Node* pay = Child(scene, node, "ColliderObject");
  AddVolume(pay, {gate.Width, 1.0f, 1.0f}, {0.0f, 0.5f, -0.5f}, LAYERS::GATE_COLLIDER);
  pay->SetLocalScale({1.0f, 1.0f, PAY_AREA_DEPTH});
  Looks::AddShape(scene, node, "PayArea", PrimitiveMesh::Box, Looks::GatePayArea(),
                  {0.0f, 0.01f, -PAY_AREA_DEPTH * 0.5f}, {gate.Width, 0.02f, PAY_AREA_DEPTH});

  if (gate.Kind == LevelFile::GateKind::Secret) {
    Node* parts = Child(scene, node, "SecretParts");
    for (std::size_t k = 0; k < gate.SecretParts.size(); ++k)
      Looks::AddShape(scene, parts, fmt::format("SecretPart_{}", k), PrimitiveMesh::RoundedBox, Looks::SecretPart(),
                      gate.SecretParts[k] + glm::vec3(0.0f, SECRET_PART_HEIGHT * 0.5f, 0.0f),
                      {0.5f, SECRET_PART_HEIGHT, 0.5f});
  }
}

void BuildFloor(Scene& scene, Node* parent, const LevelFile::Floor& floor, std::size_t index) {
  Node* node =
      Placed(scene, parent, fmt::format("{}_{}", floor.Passive ? "FloorPassiveMoney" : "Floor", index), floor.Position);
  node->AddComponent<Interactable>();
  const glm::vec3 size{floor.Columns * Geo::COLUMN_SPACING, 0.04f, floor.Rows * Geo::ROW_SPACING};
  Looks::AddShape(scene, node, "Plate", PrimitiveMesh::Box, Looks::FloorOf(floor.Type, floor.Passive),
                  {0.0f, 0.02f, 0.0f}, size);
  if (floor.Type == SlotType::Plus || floor.Type == SlotType::Minus)
    Looks::AddLabel(scene, node, "EffectText",
                    (floor.Type == SlotType::Plus ? "+" : "-") + std::to_string(floor.Effect),
                    {0.0f, 0.3f, -size.z * 0.5f - 0.4f}, 0.5f);
  Node* slots = Child(scene, node, "Slots");
  for (std::size_t k = 0; k < floor.Slots.size(); ++k) Placed(scene, slots, fmt::format("Slot_{}", k), floor.Slots[k]);
}

void BuildObstacle(Scene& scene, Node* parent, const LevelFile::Obstacle& obstacle, std::size_t index) {
  const glm::vec3& s = obstacle.Size;
  switch (obstacle.Kind) {
    case LevelFile::ObstacleKind::Knife: {
      Node* node = Placed(scene, parent, fmt::format("Obstacle_{}", index), obstacle.Position);
      node->AddComponent<Interactable>();
      Looks::AddShape(scene, node, "Base", PrimitiveMesh::RoundedBox, Looks::Block(), {0.0f, 0.15f, 0.0f},
                      {0.8f, 0.3f, 0.8f});
      // The blade turns about its own x axis, centred on its hub.
      Node* knife = Child(scene, node, "Knife", {0.0f, s.y * 0.5f, 0.0f});
      AddVolume(knife, s, glm::vec3(0.0f), LAYERS::OBSTACLE);
      Looks::AddShape(scene, knife, "Blade", PrimitiveMesh::Box, Looks::Steel(), glm::vec3(0.0f),
                      {s.x, s.y, s.z * 0.25f});
      Looks::AddShape(scene, knife, "Blade2", PrimitiveMesh::Box, Looks::Steel(), glm::vec3(0.0f),
                      {s.x, s.y * 0.25f, s.z});
      break;
    }
    case LevelFile::ObstacleKind::Saw: {
      // Not level furniture: its volume breaks the machine on its own.
      Node* node = Placed(scene, parent, fmt::format("SawStatic_{}", index), obstacle.Position);
      Node* blade = Child(scene, node, "Blade", {0.0f, s.y * 0.5f, 0.0f});
      AddVolume(blade, s, glm::vec3(0.0f), LAYERS::OBSTACLE);
      Node* disc = Looks::AddShape(scene, blade, "Disc", PrimitiveMesh::Cylinder, Looks::Steel(), glm::vec3(0.0f),
                                   {s.y, s.x, s.z});
      disc->SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
      break;
    }
    case LevelFile::ObstacleKind::Block: {
      Node* node = Placed(scene, parent, fmt::format("Block_{}", index), obstacle.Position);
      AddVolume(node, s, {0.0f, s.y * 0.5f, 0.0f}, LAYERS::OBSTACLE);
      Looks::AddShape(scene, node, "Mesh", PrimitiveMesh::RoundedBox, Looks::Block(), {0.0f, s.y * 0.5f, 0.0f}, s);
      break;
    }
  }
}

void BuildTrampoline(Scene& scene, Node* parent, const LevelFile::Trampoline& trampoline, std::size_t index) {
  Node* node = Placed(scene, parent, fmt::format("Trampoline_{}", index), trampoline.Position);
  node->AddComponent<Interactable>();
  node->SetTag(TAGS::TRAMPOLINE);
  AddVolume(node, {2.3f, 0.6f, 2.0f}, {0.0f, 0.3f, 0.0f}, 0);
  // Rest and thrown poses; a positive trampoline throws back, a negative one forward.
  Child(scene, node, "GreenIdleTransform");
  Child(scene, node, "RedIdleTransform");
  Child(scene, node, "GreenActiveTransform", {0.0f, 0.6f, -0.4f})->SetLocalEulerAngles({-25.0f, 0.0f, 0.0f});
  Child(scene, node, "RedActiveTransform", {0.0f, 0.6f, 0.4f})->SetLocalEulerAngles({25.0f, 0.0f, 0.0f});
  const bool positive = trampoline.Type == TrampolineType::Positive;
  Node* green = Looks::AddShape(scene, node, "Green", PrimitiveMesh::RoundedBox, Looks::TrampolineGreen(),
                                {0.0f, 0.15f, 0.0f}, {2.2f, 0.3f, 1.9f});
  Node* red = Looks::AddShape(scene, node, "Red", PrimitiveMesh::RoundedBox, Looks::TrampolineRed(),
                              {0.0f, 0.15f, 0.0f}, {2.2f, 0.3f, 1.9f});
  green->SetActive(positive);
  red->SetActive(!positive);
}

void BuildEnemyPipe(Scene& scene, Node* parent, const LevelFile::EnemyPipe& pipe, std::size_t index) {
  Node* node = Placed(scene, parent, fmt::format("EnemyPipe_{}", index), pipe.Position);
  node->AddComponent<Interactable>();
  Node* scale = Child(scene, node, "ScaleTransform");
  Looks::AddShape(scene, scale, "Pipe", PrimitiveMesh::Cylinder, Looks::EnemyPipe(), {0.0f, 1.6f, 0.0f},
                  {1.3f, 3.2f, 1.3f});
  Looks::AddShape(scene, scale, "Mouth", PrimitiveMesh::Cylinder, Looks::EnemyPipe(), {0.0f, 0.15f, -0.9f},
                  {1.8f, 0.3f, 1.8f});
  // Banknotes that touch this volume are sucked in along the waypoints.
  Node* volume = Child(scene, node, "Volume", {0.0f, 0.0f, -0.9f});
  volume->SetTag(TAGS::ENEMY_PIPE);
  AddVolume(volume, {1.8f, 1.0f, 1.8f}, {0.0f, 0.5f, 0.0f}, 0);
  Child(scene, node, "Zero", {0.0f, 0.3f, -0.9f});
  Child(scene, node, "First", {0.0f, 1.4f, -0.6f});
  Child(scene, node, "Second", {0.0f, 3.0f, -0.2f});
  Child(scene, node, "Third", {0.0f, 3.4f, 0.0f});
  Child(scene, node, "Fourth", {0.0f, 2.2f, 0.0f});
  Node* canvas = Child(scene, node, "CanvasObject", {0.0f, 4.2f, 0.0f});
  Looks::AddLabel(scene, canvas, "Label", "-$", glm::vec3(0.0f), 0.6f);
}

void BuildMovingPlatform(Scene& scene, Node* parent, const LevelFile::MovingPlatform& platform, std::size_t index) {
  Node* node = Placed(scene, parent, fmt::format("MovingPlatform_{}", index), platform.Position);
  node->AddComponent<MovingPlatform>()->MoveType = platform.MoveType;
  Node* body = Child(scene, node, "Body");
  AddVolume(body, platform.Size, {0.0f, platform.Size.y * 0.5f, 0.0f}, LAYERS::OBSTACLE);
  Looks::AddShape(scene, body, "Mesh", PrimitiveMesh::RoundedBox, Looks::Platform(),
                  {0.0f, platform.Size.y * 0.5f, 0.0f}, platform.Size);
}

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
      const glm::vec3 at{(static_cast<float>(c) - (columns - 1) * 0.5f) * Geo::AREA_CELL, 0.0f,
                         Geo::AREA_START + (static_cast<float>(r) + 0.5f) * Geo::AREA_CELL};
      Node* cell = Child(scene, area, fmt::format("Cell_{}_{}", r, c), at);
      AddVolume(cell, {Geo::AREA_CELL, 0.2f, Geo::AREA_CELL}, {0.0f, 0.1f, 0.0f}, LAYERS::STACK_AREA);
      Looks::AddShape(scene, cell, "Floor", PrimitiveMesh::Box, Looks::StackArea(), {0.0f, 0.02f, 0.0f},
                      {Geo::AREA_CELL * 0.94f, 0.04f, Geo::AREA_CELL * 0.94f});
      // Shown where the cell is blocked; an inactive obstacle is an open cell.
      Node* blocker = Child(scene, area, fmt::format("AreaObstacle_{}_{}", r, c), at);
      AddVolume(blocker, {Geo::AREA_CELL, 1.0f, Geo::AREA_CELL}, {0.0f, 0.5f, 0.0f}, LAYERS::STACK_OBSTACLE, false);
      Looks::AddShape(scene, blocker, "Mesh", PrimitiveMesh::RoundedBox, Looks::StackBlocked(), {0.0f, 0.5f, 0.0f},
                      {Geo::AREA_CELL, 1.0f, Geo::AREA_CELL});
      blocker->SetActive(!row[static_cast<std::size_t>(c)]);
      milestone->AreaObstacles.push_back(blocker);
    }
  }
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
  std::map<std::string, Node*> groups;
  for (std::size_t i = 0; i < file.Gates.size(); ++i) {
    const LevelFile::Gate& gate = file.Gates[i];
    Node* gateParent = gates;
    if (!gate.Group.empty()) {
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
  Node* milestones = Child(scene, root, "Milestones");
  for (std::size_t i = 0; i < file.Milestones.size(); ++i) BuildMilestone(scene, milestones, file.Milestones[i], i);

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

std::vector<Level*> LevelBuilder::BuildLevels(Scene& scene, LevelManager* levelManager,
                                              const std::vector<LevelFile>& files) {
  Node* root = scene.CreateNode(LEVELS_ROOT);
  std::vector<Level*> levels;
  levels.reserve(files.size());
  for (const LevelFile& file : files) levels.push_back(Build(scene, file, root));
  if (levelManager) levelManager->Levels = levels;
  return levels;
}

std::vector<Level*> BuildLevels(Scene& scene, LevelManager* levelManager, const std::vector<LevelFile>& files) {
  return LevelBuilder::BuildLevels(scene, levelManager, files);
}
