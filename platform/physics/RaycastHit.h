#pragma once
// One hit of a ray or a swept box: the volume, where it was hit, the surface
// normal there and the distance along the cast.
#include <glm/glm.hpp>

namespace engine {

class Collider;
class Node;

struct RaycastHit {
  Collider* HitCollider = nullptr;
  glm::vec3 Point{0.0f};
  glm::vec3 Normal{0.0f};
  float Distance = 0.0f;

  // The node that carries the hit volume (its layer and tag), or null.
  Node* HitNode() const;
};

}  // namespace engine
