/*
 * Shifts the node directly and derives the velocity from the displacement and the frame's time
 * step.
 */
#include "platform/motion/CharacterController.h"

#include "platform/core/Scene.h"

namespace engine {

void CharacterController::Move(const glm::vec3& displacement) {
  Node* n = GetNode();
  if (!n) return;
  n->SetPosition(n->Position() + displacement);
  const float dt = GetTime().DeltaTime;
  // A frame of zero length gives zero velocity rather than a division by zero.
  mVelocity = dt > 0.0f ? displacement / dt : glm::vec3(0.0f);
}

bool CharacterController::IsGrounded() const { return GetNode() && GetNode()->Position().y <= GroundHeight + 1e-3f; }

}  // namespace engine
