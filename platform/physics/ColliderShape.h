#pragma once
// What a collider is made of, as the physics world reads it: the shape kind and
// its local dimensions (before the node's lossy scale is applied).
#include <cstdint>
#include <glm/glm.hpp>

namespace engine {

enum class ColliderShapeType : std::uint8_t { Box, Sphere, Capsule };

struct ColliderShape {
  ColliderShapeType Type = ColliderShapeType::Box;
  glm::vec3 Size{1.0f};  // box: full edge lengths
  float Radius = 0.5f;   // sphere and capsule
  float Height = 2.0f;   // capsule: end to end, caps included
  int Direction = 1;     // capsule axis: 0 = x, 1 = y, 2 = z
};

}  // namespace engine
