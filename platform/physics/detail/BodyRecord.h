#pragma once
// The Bullet side of one RigidBody: a compound of its solid colliders' shapes and
// the dynamic btRigidBody that carries it. The body is in the Bullet world only
// while it is dynamic and has at least one solid collider.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/physics/detail/SlotInfo.h"

namespace engine {
class RigidBody;
}

namespace engine::detail {

struct BodyRecord {
  BodyRecord() : Compound(false, 4), Body(1.0f, nullptr, &Compound) {}

  btCompoundShape Compound;  // no child tree: a body has a handful of children
  btRigidBody Body;
  RigidBody* Owner = nullptr;
  Node* OwnerNode = nullptr;
  std::vector<std::uint32_t> Slots;  // attached colliders
  std::uint64_t Version = 0;         // node transform version the body last matched
  std::int32_t Layer = 0;
  std::uint32_t ListIndex = NONE;  // place in the registered body list
  bool Registered = false;
  bool InWorld = false;
  glm::vec3 PendingForce{0.0f};
  glm::vec3 PendingTorque{0.0f};
  glm::vec3 LastPosition{0.0f};
  glm::vec3 KinematicVelocity{0.0f};
};

}  // namespace engine::detail
