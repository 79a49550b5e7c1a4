#pragma once
// Base of the physics volumes (box, sphere, capsule). A collider follows its
// node's world transform: position, rotation, and the lossy scale applied to the
// shape. It is in the physics world while it is enabled and its node is active;
// disabling it or deactivating the node takes it out (no trigger events, no cast
// hits, no contacts), and bringing it back counts as a new volume, so a trigger
// it still overlaps fires again.
//
// Trigger enter: when two volumes start to overlap and at least one is a trigger,
// every component of each collider's node gets OnTriggerEnter(other collider);
// when the collider belongs to a rigid body on another node, that node's
// components are told as well. Like in most engines, disabled components are told
// too, so a handler can switch behaviour on in response.
#include <cstdint>
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/physics/ColliderShape.h"

namespace engine {

class PhysicsWorld;
class RigidBody;

class Collider : public Component, private NodeWatcher {
 public:
  ~Collider() override;

  bool IsTrigger() const { return mIsTrigger; }
  // A trigger reports overlaps and never pushes; a solid volume stops rigid bodies.
  void SetIsTrigger(bool trigger);
  // Offset of the shape's centre in the node's local space.
  const glm::vec3& Center() const { return mCenter; }
  void SetCenter(const glm::vec3& center);

  // The rigid body the volume moves with: the nearest enabled one on this node or
  // a parent. Null for a static volume.
  RigidBody* AttachedRigidBody() const;
  bool IsInWorld() const { return mSlot != NO_SLOT; }
  // World-space bounds as last synced; false while the collider is out of the world.
  bool GetBounds(glm::vec3& min, glm::vec3& max) const;

  virtual ColliderShape Shape() const = 0;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  // Subclasses call this after changing a dimension.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  // The node moved or changed layer: the world looks at this volume at its next step.
  void OnNodeChanged() override;
  static constexpr std::uint32_t NO_SLOT = 0xffffffffu;

  PhysicsWorld* mWorld = nullptr;
  std::uint32_t mSlot = NO_SLOT;
  glm::vec3 mCenter{0.0f};
  bool mIsTrigger = false;
};

}  // namespace engine
