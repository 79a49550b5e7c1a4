/*
 * Builds the node trees of floors, obstacles, trampolines, enemy pipes and moving platforms from
 * their level file records. A builder places a root node named by kind and index, then hangs
 * shapes, volumes and marker nodes under it. Where the furniture has a game component, the builder
 * adds it and hands it the record's values and pointers to the child nodes it works with.
 * Positions of children are relative to their parent, with y up, x across the track and z along
 * it, and the runner arriving from negative z. The builders keep no state between calls.
 */
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "core/LAYERS.h"
#include "core/TAGS.h"
#include "level/EnemyPipe.h"
#include "level/Floor.h"
#include "level/FloorPassiveMoney.h"
#include "level/MovingPlatform.h"
#include "level/Obstacle.h"
#include "level/SawStatic.h"
#include "level/Trampoline.h"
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
  ::Floor* component = floor.Passive ? node->AddComponent<FloorPassiveMoney>() : node->AddComponent<::Floor>();
  component->Type = floor.Type;
  component->Effect = floor.Effect;
  // The plate spans the whole grid, columns across and rows along the track. It is 0.04 thick and
  // centred at 0.02, so its underside lies level with the root.
  const glm::vec3 size{floor.Columns * Geo::COLUMN_SPACING, 0.04f, floor.Rows * Geo::ROW_SPACING};
  Looks::AddShape(scene, node, "Plate", PrimitiveMesh::Box, Looks::FloorOf(floor.Type, floor.Passive),
                  {0.0f, 0.02f, 0.0f}, size);
  // The worth of each note it lays, in front of the plate where the runner reads it first.
  if (floor.Type == SlotType::Plus || floor.Type == SlotType::Minus)
    Looks::AddLabel(scene, node, "EffectText",
                    (floor.Type == SlotType::Plus ? "+" : "-") + std::to_string(floor.Effect),
                    {0.0f, 0.3f, -size.z * 0.5f - 0.4f}, 0.5f);
  // Slots keep the record's order, so component->Slots[k] stands at floor.Slots[k]. Their
  // positions come from that list and not from Rows and Columns, so the plate lies under them only
  // if the record's grid size agrees.
  Node* slots = Child(scene, node, "Slots");
  for (std::size_t k = 0; k < floor.Slots.size(); ++k)
    component->Slots.push_back(Placed(scene, slots, fmt::format("Slot_{}", k), floor.Slots[k]));
}

void BuildObstacle(Scene& scene, Node* parent, const LevelFile::Obstacle& obstacle, std::size_t index) {
  // Full extents. The root is at the foot of the obstacle, so the moving or solid parts below are
  // raised by half of s.y.
  const glm::vec3& s = obstacle.Size;
  switch (obstacle.Kind) {
    case LevelFile::ObstacleKind::Knife: {
      Node* node = Placed(scene, parent, fmt::format("Obstacle_{}", index), obstacle.Position);
      auto* knifeObstacle = node->AddComponent<Obstacle>();
      knifeObstacle->RotateTime = obstacle.RotateTime;
      // The base hangs on the root and not on the knife node, so it stands still while the blades
      // turn.
      Looks::AddShape(scene, node, "Base", PrimitiveMesh::RoundedBox, Looks::Block(), {0.0f, 0.15f, 0.0f},
                      {0.8f, 0.3f, 0.8f});
      // The blades turn about their own x axis, centred on the hub; the volume turns with them.
      Node* knife = Child(scene, node, "Knife", {0.0f, s.y * 0.5f, 0.0f});
      AddVolume(knife, s, glm::vec3(0.0f), LAYERS::OBSTACLE);
      // Two crossed blades, one full height and a quarter of the depth, the other the reverse. A
      // size of (2, 1, 1) gives boxes of 2 x 1 x 0.25 and 2 x 0.25 x 1, a cross when seen along
      // the x axis.
      Looks::AddShape(scene, knife, "Blade", PrimitiveMesh::Box, Looks::Steel(), glm::vec3(0.0f),
                      {s.x, s.y, s.z * 0.25f});
      Looks::AddShape(scene, knife, "Blade2", PrimitiveMesh::Box, Looks::Steel(), glm::vec3(0.0f),
                      {s.x, s.y * 0.25f, s.z});
      // A cylinder stands along y as built; the 90 degree turn about z lays it along the knife's
      // axis. Its middle size is therefore its length, 1.4 times the blades' width, so it sticks
      // out by 0.2 of that width at each end.
      Looks::AddShape(scene, knife, "Hub", PrimitiveMesh::Cylinder, Looks::KnifeHub(), glm::vec3(0.0f),
                      {s.z * 0.3f, s.x * 1.4f, s.z * 0.3f})
          ->SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
      knifeObstacle->Knife = knife;
      break;
    }
    case LevelFile::ObstacleKind::Saw: {
      // A disc standing along the track. The blade's own z axis points across
      // the track, so its spin about that axis turns the disc in its plane.
      Node* node = Placed(scene, parent, fmt::format("SawStatic_{}", index), obstacle.Position);
      auto* saw = node->AddComponent<SawStatic>();
      saw->RotateSpeed = obstacle.RotateSpeed;
      // Reaches from the root up to half of s.y, which is the height of the blade's centre.
      Looks::AddShape(scene, node, "Stand", PrimitiveMesh::Box, Looks::KnifeHub(), {0.0f, s.y * 0.25f, 0.0f},
                      {s.x * 1.6f, s.y * 0.5f, 0.3f});
      Node* blade = Child(scene, node, "Blade", {0.0f, s.y * 0.5f, 0.0f});
      blade->SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
      // The blade node is turned 90 degrees about y, so its x and z are swapped against the
      // record's. A size of (0.2, 2, 2) is passed as (2, 2, 0.2) and ends up 0.2 wide across the
      // track again.
      AddVolume(blade, {s.z, s.y, s.x}, glm::vec3(0.0f), LAYERS::OBSTACLE);
      // The smaller of height and length, so the round disc doesn't reach beyond the volume in
      // either direction.
      const float diameter = std::min(s.y, s.z);
      Looks::AddShape(scene, blade, "Disc", PrimitiveMesh::Cylinder, Looks::SawBlade(), glm::vec3(0.0f),
                      {diameter, s.x, diameter})
          ->SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
      // Teeth round the rim show the spin at a glance.
      constexpr int TEETH = 8;
      for (int t = 0; t < TEETH; ++t) {
        // Degrees for the Euler angles, radians for the sine and cosine. Tooth 2 is at 90 degrees,
        // so it sits at (0, diameter / 2) and is turned by 135. The extra 45 makes a corner of the
        // square box point outwards, and as its centre is on the rim, about half of it shows
        // beyond the disc.
        const float angle = 360.0f * static_cast<float>(t) / TEETH;
        const float radians = glm::radians(angle);
        const glm::vec3 at{std::cos(radians) * diameter * 0.5f, std::sin(radians) * diameter * 0.5f, 0.0f};
        Looks::AddShape(scene, blade, fmt::format("Tooth_{}", t), PrimitiveMesh::Box, Looks::SawTeeth(), at,
                        {diameter * 0.14f, diameter * 0.14f, s.x * 1.1f})
            ->SetLocalEulerAngles({0.0f, 0.0f, angle + 45.0f});
      }
      // Longer than the disc is thick, so it shows on both faces.
      Looks::AddShape(scene, blade, "Hub", PrimitiveMesh::Cylinder, Looks::KnifeHub(), glm::vec3(0.0f),
                      {diameter * 0.2f, s.x * 1.4f, diameter * 0.2f})
          ->SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
      saw->Blade = blade;
      break;
    }
    case LevelFile::ObstacleKind::Block: {
      Node* node = Placed(scene, parent, fmt::format("Block_{}", index), obstacle.Position);
      // A block gets no game component: the volume's layer is what marks it as an obstacle. Volume
      // and mesh share size and centre, so keep them equal if either changes.
      AddVolume(node, s, {0.0f, s.y * 0.5f, 0.0f}, LAYERS::OBSTACLE);
      Looks::AddShape(scene, node, "Mesh", PrimitiveMesh::RoundedBox, Looks::Block(), {0.0f, s.y * 0.5f, 0.0f}, s);
      break;
    }
  }
}

namespace {

// One look of a trampoline: a holder at rest scale 1 (the trampoline scales and
// turns it), with a frame, the coloured pad and an arrow pointing the way it throws.
Node* TrampolineLook(Scene& scene, Node* parent, const char* name, const engine::Material& pad, bool throwsBack) {
  Node* look = Child(scene, parent, name);
  Looks::AddShape(scene, look, "Frame", PrimitiveMesh::RoundedBox, Looks::TrampolineFrame(), {0.0f, 0.08f, 0.0f},
                  {2.3f, 0.16f, 2.0f});
  Looks::AddShape(scene, look, "Pad", PrimitiveMesh::RoundedBox, pad, {0.0f, 0.2f, 0.0f}, {2.1f, 0.16f, 1.8f});
  Node* arrow = Child(scene, look, "Arrow", {0.0f, 0.3f, 0.0f});
  // The chevron points back along the track as built; a forward throw turns it round.
  arrow->SetLocalEulerAngles({0.0f, throwsBack ? 0.0f : 180.0f, 0.0f});
  // The bars mirror each other, and their inner ends meet to form the tip. The right one is
  // centred at x 0.25, and half its length turned by 40 degrees reaches back 0.4 * sin(40), about
  // 0.26, which brings its end to the middle.
  for (float side : {-1.0f, 1.0f})
    Looks::AddShape(scene, arrow, side < 0.0f ? "Left" : "Right", PrimitiveMesh::Box, Looks::FloorArrow(),
                    {side * 0.25f, 0.0f, 0.1f}, {0.15f, 0.04f, 0.8f})
        ->SetLocalEulerAngles({0.0f, side * 40.0f, 0.0f});
  return look;
}

}  // namespace

void BuildTrampoline(Scene& scene, Node* parent, const LevelFile::Trampoline& trampoline, std::size_t index) {
  Node* node = Placed(scene, parent, fmt::format("Trampoline_{}", index), trampoline.Position);
  auto* component = node->AddComponent<Trampoline>();
  component->Type = trampoline.Type;
  node->SetTag(TAGS::TRAMPOLINE);
  // Covers the frame's footprint from the ground up to 0.6. It has no layer of its own; the tag
  // set above tells it apart.
  AddVolume(node, {2.3f, 0.6f, 2.0f}, {0.0f, 0.3f, 0.0f}, 0);
  // Rest and thrown poses; a positive trampoline throws back, a negative one forward.
  component->GreenIdleTransform = Child(scene, node, "GreenIdleTransform");
  component->RedIdleTransform = Child(scene, node, "RedIdleTransform");
  // The thrown poses mirror each other: both rise by 0.6, but green shifts and tilts the opposite
  // way to red. A change to one needs the same change with the sign turned in the other.
  component->GreenActiveTransform = Child(scene, node, "GreenActiveTransform", {0.0f, 0.6f, -0.4f});
  component->GreenActiveTransform->SetLocalEulerAngles({-25.0f, 0.0f, 0.0f});
  component->RedActiveTransform = Child(scene, node, "RedActiveTransform", {0.0f, 0.6f, 0.4f});
  component->RedActiveTransform->SetLocalEulerAngles({25.0f, 0.0f, 0.0f});
  const bool positive = trampoline.Type == TrampolineType::Positive;
  // Both looks are built whatever the type, so Green and Red are both set; only the one that
  // matches the type is left active.
  component->Green = TrampolineLook(scene, node, "Green", Looks::TrampolineGreen(), true);
  component->Red = TrampolineLook(scene, node, "Red", Looks::TrampolineRed(), false);
  component->Green->SetActive(positive);
  component->Red->SetActive(!positive);
}

void BuildEnemyPipe(Scene& scene, Node* parent, const LevelFile::EnemyPipe& pipe, std::size_t index) {
  Node* node = Placed(scene, parent, fmt::format("EnemyPipe_{}", index), pipe.Position);
  auto* component = node->AddComponent<EnemyPipe>();
  // Only the visible pipe and its mouth hang here. The volume, waypoints and label are siblings,
  // so scaling this node leaves them where they are.
  Node* scale = Child(scene, node, "ScaleTransform");
  Looks::AddShape(scene, scale, "Pipe", PrimitiveMesh::Cylinder, Looks::EnemyPipe(), {0.0f, 1.6f, 0.0f},
                  {1.3f, 3.2f, 1.3f});
  Looks::AddShape(scene, scale, "Mouth", PrimitiveMesh::Cylinder, Looks::EnemyPipe(), {0.0f, 0.15f, -0.9f},
                  {1.8f, 0.3f, 1.8f});
  // Banknotes that touch this volume are sucked in along the waypoints.
  Node* volume = Child(scene, node, "Volume", {0.0f, 0.0f, -0.9f});
  volume->SetTag(TAGS::ENEMY_PIPE);
  // Lies over the mouth, with the same 1.8 square footprint, and reaches from the ground to a
  // height of 1.
  AddVolume(volume, {1.8f, 1.0f, 1.8f}, {0.0f, 0.5f, 0.0f}, 0);
  component->ScaleTransform = scale;
  // The waypoints start at the top of the mouth, climb to 3.4, just over the pipe's upper end at
  // 3.2, and then drop to 2.2 inside it. Moving or resizing the pipe or mouth means moving these
  // too.
  component->Zero = Child(scene, node, "Zero", {0.0f, 0.3f, -0.9f});
  component->First = Child(scene, node, "First", {0.0f, 1.4f, -0.6f});
  component->Second = Child(scene, node, "Second", {0.0f, 3.0f, -0.2f});
  component->Third = Child(scene, node, "Third", {0.0f, 3.4f, 0.0f});
  component->Fourth = Child(scene, node, "Fourth", {0.0f, 2.2f, 0.0f});
  Node* canvas = Child(scene, node, "CanvasObject", {0.0f, 4.2f, 0.0f});
  Looks::AddLabel(scene, canvas, "Label", "-$", glm::vec3(0.0f), 0.6f);
  component->CanvasObject = canvas;
}

void BuildMovingPlatform(Scene& scene, Node* parent, const LevelFile::MovingPlatform& platform, std::size_t index) {
  Node* node = Placed(scene, parent, fmt::format("MovingPlatform_{}", index), platform.Position);
  node->AddComponent<MovingPlatform>()->MoveType = platform.MoveType;
  Node* body = Child(scene, node, "Body");
  // Volume and mesh sit under one node with the same size and centre, so they move together and
  // what is seen is what is hit.
  AddVolume(body, platform.Size, {0.0f, platform.Size.y * 0.5f, 0.0f}, LAYERS::OBSTACLE);
  Looks::AddShape(scene, body, "Mesh", PrimitiveMesh::RoundedBox, Looks::Platform(),
                  {0.0f, platform.Size.y * 0.5f, 0.0f}, platform.Size);
}

}  // namespace FurnitureBuilders
