/*
 * Finds a hit's node through its collider, giving null without one.
 */
#include "platform/physics/RaycastHit.h"

#include "platform/physics/Collider.h"

namespace engine {

Node* RaycastHit::HitNode() const { return HitCollider ? HitCollider->GetNode() : nullptr; }

}  // namespace engine
