#pragma once
// One live particle. Position and velocity are in the effect's simulation space:
// the effect node's local space, or the world.
#include <glm/glm.hpp>

namespace engine {

struct Particle {
  glm::vec3 Position{0.0f};
  glm::vec3 Velocity{0.0f};
  glm::vec4 StartColor{1.0f};
  glm::vec4 Color{1.0f};  // start colour times the colour over lifetime, this frame
  float StartSize = 1.0f;
  float Size = 1.0f;  // start size times the size over lifetime, this frame
  float Age = 0.0f;
  float Lifetime = 1.0f;

  // 0 at birth, 1 at death.
  float NormalizedAge() const { return Lifetime > 0.0f ? Age / Lifetime : 1.0f; }
};

}  // namespace engine
