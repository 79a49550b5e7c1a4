#pragma once
// One live particle: only what the simulation needs. Position and velocity are
// in the effect's simulation space: the effect node's local space, or the world.
// Colour and size over lifetime are not kept here; ParticleSystem::ColorOf and
// SizeOf work them out from the age when the particle is drawn, so a frame that
// is not drawn (headless, or culled) never pays for them.
//
// The fields have no initialisers: emission writes every one of them, into room
// the array made without writing anything (ParticleSystem.h).
#include <glm/glm.hpp>
#include <type_traits>

namespace engine {

struct Particle {
  glm::vec3 Position;
  glm::vec3 Velocity;
  glm::vec4 StartColor;
  float StartSize;
  float Age;
  float Lifetime;

  // 0 at birth, 1 at death.
  float NormalizedAge() const { return Lifetime > 0.0f ? Age / Lifetime : 1.0f; }
};
static_assert(std::is_trivially_default_constructible_v<Particle> && std::is_trivially_copyable_v<Particle>);

}  // namespace engine
