#pragma once
// Where new particles start and which way they fly, in the effect node's local
// space. Point and Sphere throw particles in every direction; Cone and Box emit
// along local +y (up), the way the game's effects burst.
#include <glm/glm.hpp>

namespace engine {

enum class ParticleShapeType : int { Point, Sphere, Cone, Box };

struct ParticleShape {
  ParticleShapeType Type = ParticleShapeType::Cone;
  // Sphere: particles start inside this radius. Cone: radius of the base disc.
  float Radius = 1.0f;
  // Cone: half-angle in degrees between the axis and the outermost direction.
  float Angle = 25.0f;
  // Box: full extent along each local axis, centred on the node.
  glm::vec3 BoxSize{1.0f};
};

}  // namespace engine
