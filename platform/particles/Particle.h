#pragma once
// One live particle: only what the simulation needs. Position and velocity are
// in the effect's simulation space: the effect node's local space, or the world.
// Colour and size over lifetime are not kept here; ParticleSystem::ColorOf and
// SizeOf work them out from the age when the particle is drawn, so a frame that
// is not drawn (headless, or culled) never pays for them.
#include <glm/glm.hpp>

namespace engine {

struct Particle {
  glm::vec3 Position{0.0f};
  glm::vec3 Velocity{0.0f};
  glm::vec4 StartColor{1.0f};
  float StartSize = 1.0f;
  float Age = 0.0f;
  float Lifetime = 1.0f;

  // 0 at birth, 1 at death.
  float NormalizedAge() const { return Lifetime > 0.0f ? Age / Lifetime : 1.0f; }
};

}  // namespace engine
