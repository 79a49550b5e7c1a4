#include "minigame/TargetPlaceObject.h"

#include <cmath>

#include "platform/core/Node.h"

float TargetPlaceObject::SnapX(float x) {
  // A remainder of half a step or more goes away from zero.
  const float rest = std::fmod(x, GRID_X);
  const float base = x - rest;
  if (std::fabs(rest) >= GRID_X * 0.5f) return base + (x < 0.0f ? -GRID_X : GRID_X);
  return base;
}

float TargetPlaceObject::SnapZ(float z) {
  // Forward of the start a remainder of half a bundle or more goes up; behind it
  // the remainder is dropped, as the designers laid the areas out.
  const float rest = std::fmod(z, GRID_Z);
  const float base = z - rest;
  if (z >= 0.0f && rest >= GRID_Z * 0.5f) return base + GRID_Z;
  return base;
}

glm::vec3 TargetPlaceObject::Snap(const glm::vec3& p) { return {SnapX(p.x), p.y, SnapZ(p.z)}; }

glm::vec3 TargetPlaceObject::GetPlace(const engine::Node* node) {
  return node ? Snap(node->Position()) : glm::vec3(0.0f);
}

void TargetPlaceObject::Place() {
  engine::Node* self = GetNode();
  const engine::Node* parent = self->Parent();
  if (!parent) return;
  const glm::vec3 from = parent->Position();
  self->SetPosition({SnapX(from.x), self->Position().y, SnapZ(from.z)});
}
