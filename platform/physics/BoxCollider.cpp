/*
 * Keeps a box's local edge lengths and has the world resize a registered volume on each change.
 */
#include "platform/physics/BoxCollider.h"

#include <cmath>

#include "platform/core/Log.h"

namespace engine {

void BoxCollider::SetSize(const glm::vec3& size) {
  // Negative edges pass; the world sizes the box from their absolute values.
  if (!std::isfinite(size.x) || !std::isfinite(size.y) || !std::isfinite(size.z)) {
    spdlog::warn("BoxCollider::SetSize on '{}': the size is not a finite vector; kept",
                 GetNode() ? GetNode()->Name() : "");
    return;
  }
  mSize = size;
  ShapeChanged();
}

ColliderShape BoxCollider::Shape() const {
  ColliderShape s;
  s.Type = ColliderShapeType::Box;
  s.Size = mSize;
  return s;
}

}  // namespace engine
