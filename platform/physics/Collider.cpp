/*
 * Ties a component's life to its slot in the physics world. Enabling registers it, which sets
 * mWorld and mSlot; disabling, destroying or deleting it unregisters it, which clears both, so
 * repeated exits do nothing. While mWorld is null, setters only store their value, and
 * registration reads it later.
 */
#include "platform/physics/Collider.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace engine {

Collider::~Collider() {
  if (mWorld) mWorld->UnregisterCollider(*this);
}

void Collider::OnEnable() {
  if (Scene* scene = GetScene()) scene->GetSystem<PhysicsWorld>().RegisterCollider(*this);
}

void Collider::OnDisable() {
  if (mWorld) mWorld->UnregisterCollider(*this);
}

void Collider::OnDestroy() {
  // A scene torn down calls OnDestroy without OnDisable.
  if (mWorld) mWorld->UnregisterCollider(*this);
}

// Only queues the slot, once however often the node moves; the transform is read at the next sync.
void Collider::OnNodeChanged() {
  if (mWorld) mWorld->NoteChanged(mSlot);
}

void Collider::SetIsTrigger(bool trigger) {
  if (trigger == mIsTrigger) return;
  mIsTrigger = trigger;
  if (mWorld) mWorld->OnColliderTriggerChanged(*this);
}

void Collider::SetCenter(const glm::vec3& center) {
  if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(center.z)) {
    spdlog::warn("Collider::SetCenter on '{}': the centre is not a finite vector; kept",
                 GetNode() ? GetNode()->Name() : "");
    return;
  }
  mCenter = center;
  if (mWorld) mWorld->OnColliderCenterChanged(*this);
}

RigidBody* Collider::AttachedRigidBody() const {
  // In the world, the body recorded for the slot answers without a walk up the parents.
  if (mWorld && mSlot != NO_SLOT) return mWorld->AttachedBody(*this);
  return GetNode() ? GetNode()->GetComponentInParent<RigidBody>() : nullptr;
}

bool Collider::GetBounds(glm::vec3& min, glm::vec3& max) const {
  return mWorld && mWorld->ColliderBounds(*this, min, max);
}

void Collider::ShapeChanged() {
  if (mWorld) mWorld->OnColliderShapeChanged(*this);
}

}  // namespace engine
