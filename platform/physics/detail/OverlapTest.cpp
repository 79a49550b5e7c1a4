/*
 * Runs one Bullet detector, picked by the two shape types, into a collector that keeps the contact
 * with the smallest signed distance, then flips that distance into a depth.
 */
#include "platform/physics/detail/OverlapTest.h"

#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

namespace engine::detail {

btScalar PenetrationDepth(const btConvexShape* a, const btTransform& ta, const btConvexShape* b,
                          const btTransform& tb) {
  btPointCollector result;
  btDiscreteCollisionDetectorInterface::ClosestPointInput input;
  input.m_transformA = ta;
  input.m_transformB = tb;
  if (a->getShapeType() == BOX_SHAPE_PROXYTYPE && b->getShapeType() == BOX_SHAPE_PROXYTYPE) {
    // Separating-axis test on the exact boxes; reports nothing when they are apart.
    btBoxBoxDetector detector(static_cast<const btBoxShape*>(a), static_cast<const btBoxShape*>(b));
    detector.getClosestPoints(input, result, nullptr);
  } else {
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver epa;
    btGjkPairDetector detector(a, b, &simplex, &epa);
    // No distance cut-off, so shapes that are apart still report their gap.
    input.m_maximumDistanceSquared = BT_LARGE_FLOAT;
    detector.getClosestPoints(input, result, nullptr);
  }
  // Bullet's distance is negative inside: -0.02 becomes a depth of 0.02, and a gap of 0.5 becomes
  // -0.5. Two boxes apart leave no result and give -BT_LARGE_FLOAT, whatever their gap.
  return result.m_hasResult ? -result.m_distance : -BT_LARGE_FLOAT;
}

}  // namespace engine::detail
