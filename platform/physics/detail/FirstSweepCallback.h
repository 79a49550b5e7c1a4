#pragma once
// Keeps the first accepted hit of a swept shape. Volumes the shape already
// overlaps where it starts are not hits (they are behind the cast, not on its way).
#include <btBulletCollisionCommon.h>

#include "platform/physics/detail/QueryFilter.h"

namespace engine::detail {

class FirstSweepCallback : public btCollisionWorld::ConvexResultCallback {
 public:
  explicit FirstSweepCallback(const QueryFilter& filter) : mFilter(filter) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return mFilter.Accept(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    if (r.m_hitFraction <= btScalar(0)) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    Object = r.m_hitCollisionObject;
    Normal = normalInWorldSpace ? r.m_hitNormalLocal : Object->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    Point = r.m_hitPointLocal;  // Bullet hands sweep points over in world space
    return r.m_hitFraction;
  }

  const btCollisionObject* Object = nullptr;
  btVector3 Normal{0, 0, 0};
  btVector3 Point{0, 0, 0};

 private:
  const QueryFilter& mFilter;
};

}  // namespace engine::detail
