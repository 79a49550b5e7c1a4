#pragma once
// Bullet keeps one capsule class per axis; a pooled slot must be able to become
// any of them, so this one sets its axis and size in place.
#include <btBulletCollisionCommon.h>

namespace engine::detail {

class AxisCapsuleShape : public btCapsuleShape {
 public:
  AxisCapsuleShape() : btCapsuleShape(0.5f, 1.0f) {}

  // halfHeight is the half length of the straight part between the two caps.
  void SetDimensions(int axis, btScalar radius, btScalar halfHeight) {
    m_upAxis = axis;
    btVector3 d(radius, radius, radius);
    d[axis] = halfHeight;
    m_implicitShapeDimensions = d;
    m_collisionMargin = radius;  // a capsule's whole radius is its margin
  }
};

}  // namespace engine::detail
