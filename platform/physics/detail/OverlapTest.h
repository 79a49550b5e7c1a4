#pragma once
// Exact overlap of two convex shapes with Bullet's own detectors: the box-box
// detector for two boxes, GJK/EPA for everything else.
#include <btBulletCollisionCommon.h>

namespace engine::detail {

// How deep the two shapes interpenetrate (positive), or minus their distance
// when apart.
btScalar PenetrationDepth(const btConvexShape* a, const btTransform& ta, const btConvexShape* b, const btTransform& tb);

}  // namespace engine::detail
