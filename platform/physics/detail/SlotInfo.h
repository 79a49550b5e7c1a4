#pragma once
// Bookkeeping of one collider slot. Kept dense and small because the trigger pass
// and the query filters read it for every candidate; the Bullet objects of the
// slot live apart (SlotBullet).
#include <cstdint>
#include <glm/glm.hpp>

#include "platform/physics/ColliderShape.h"
#include "platform/physics/detail/PollEntry.h"

namespace engine {
class Collider;
class Node;
}  // namespace engine

namespace engine::detail {

inline constexpr std::uint32_t NONE = 0xffffffffu;
// Tags in btCollisionObject::getUserIndex(), so callbacks know what they look at.
inline constexpr int SLOT_TAG = 1;
inline constexpr int BODY_TAG = 2;

// How a slot's own collision object takes part in the simulation.
enum class SlotRole : std::uint8_t {
  Static,     // no rigid body: a fixed obstacle when solid
  Kinematic,  // moved by its node, pushes dynamic bodies
  BodyPart,   // part of a dynamic body's compound: the object only answers queries
};

struct SlotInfo {
  Collider* Owner = nullptr;
  Node* OwnerNode = nullptr;
  glm::vec3 BoundsMin{0.0f};  // exact world bounds of the shape
  glm::vec3 BoundsMax{0.0f};
  glm::vec3 Scale{-1.0f};  // lossy scale the shape was sized for
  std::uint32_t Generation = 0;
  std::uint32_t Body = NONE;       // body record the collider is attached to
  std::uint32_t PollIndex = NONE;  // place in the registered list
  std::int32_t Layer = 0;
  ColliderShapeType ShapeType = ColliderShapeType::Box;
  SlotRole Role = SlotRole::Static;
  bool Registered = false;
  bool Trigger = false;
  bool Dirty = false;   // needs its overlaps recomputed this step
  bool Pending = false;  // its node changed since the world last read it
  bool Moving = false;  // carries a kinematic velocity from the last step
  // A box whose axes are the world's (turned by whole quarter turns at most): its
  // bounds are the box itself, so bounds decide its overlaps with other such boxes.
  bool AxisAlignedBox = false;
  // Its rotation is exactly none: casts test it in the world's frame, shifted.
  bool Unturned = false;
};

}  // namespace engine::detail
