/*
 * Keeps a capsule's local dimensions: each setter refuses bad input with a warning, otherwise
 * stores the value and has the world resize a registered volume from Shape().
 */
#include "platform/physics/CapsuleCollider.h"

#include <cmath>

#include "platform/core/Log.h"

namespace engine {

namespace {
const char* NameOf(const Component& c) { return c.GetNode() ? c.GetNode()->Name().c_str() : ""; }
}  // namespace

void CapsuleCollider::SetRadius(float radius) {
  if (!std::isfinite(radius) || radius < 0.0f) {
    spdlog::warn("CapsuleCollider::SetRadius on '{}': radius {} is not a finite, non-negative number; kept {}",
                 NameOf(*this), radius, mRadius);
    return;
  }
  mRadius = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  if (!std::isfinite(height) || height < 0.0f) {
    spdlog::warn("CapsuleCollider::SetHeight on '{}': height {} is not a finite, non-negative number; kept {}",
                 NameOf(*this), height, mHeight);
    return;
  }
  mHeight = height;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  if (axis < 0 || axis > 2) {
    spdlog::warn("CapsuleCollider::SetDirection on '{}': axis {} is not 0 (x), 1 (y) or 2 (z); kept {}", NameOf(*this),
                 axis, mDirection);
    return;
  }
  mDirection = axis;
  ShapeChanged();
}

ColliderShape CapsuleCollider::Shape() const {
  ColliderShape s;
  s.Type = ColliderShapeType::Capsule;
  s.Radius = mRadius;
  // Height goes out as set, even below the diameter; the world clamps the straight part. At scale
  // 1, radius 0.5 and height 2 give a half length of 0.5 * 2 - 0.5 = 0.5, while height 0.6 gives
  // 0, a sphere.
  s.Height = mHeight;
  s.Direction = mDirection;
  return s;
}

}  // namespace engine
