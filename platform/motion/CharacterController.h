#pragma once
// A character mover: moves its node by a displacement each call and keeps the
// last velocity. The runner moves along a flat track, so no collision sweep is
// done here; obstacles act through trigger volumes.
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace engine {

class CharacterController : public Component {
 public:
  void Move(const glm::vec3& displacement);
  const glm::vec3& Velocity() const { return mVelocity; }
  bool IsGrounded() const;
  float GroundHeight = 0.0f;

 private:
  glm::vec3 mVelocity{0.0f};
};

}  // namespace engine
