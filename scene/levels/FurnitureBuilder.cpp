#include <fmt/format.h>

#include "core/LAYERS.h"
#include "core/TAGS.h"
#include "level/Interactable.h"
#include "level/MovingPlatform.h"
#include "platform/core/Scene.h"
#include "scene/levels/FurnitureBuilders.h"
#include "scene/levels/LevelGeometry.h"
#include "scene/levels/LevelLooks.h"
#include "scene/levels/LevelNodes.h"

namespace FurnitureBuilders {

using engine::Node;
using engine::PrimitiveMesh;
using engine::Scene;
using Geo = LevelGeometry;
using Looks = LevelLooks;
using namespace LevelNodes;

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

}  // namespace FurnitureBuilders
