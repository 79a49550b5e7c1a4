/*
 * Validates and stores a sphere's radius and describes the sphere as a ColliderShape on request.
 */
#include "platform/physics/SphereCollider.h"

#include <cmath>

#include "platform/core/Log.h"

namespace engine {

void SphereCollider::SetRadius(float radius) {
  // Zero is accepted; isfinite stops NaN, which does not compare below zero.
  if (!std::isfinite(radius) || radius < 0.0f) {
    spdlog::warn("SphereCollider::SetRadius on '{}': radius {} is not a finite, non-negative number; kept {}",
                 GetNode() ? GetNode()->Name() : "", radius, mRadius);
    return;
  }
  mRadius = radius;
  ShapeChanged();
}

ColliderShape SphereCollider::Shape() const {
  ColliderShape s;
  s.Type = ColliderShapeType::Sphere;
  s.Radius = mRadius;
  return s;
}

}  // namespace engine
