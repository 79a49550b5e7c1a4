#pragma once
// Keeps the nearest accepted hit of a ray.
#include <btBulletCollisionCommon.h>

#include "platform/physics/detail/QueryFilter.h"

namespace engine::detail {

class NearestRayCallback : public btCollisionWorld::RayResultCallback {
 public:
  explicit NearestRayCallback(const QueryFilter& filter) : mFilter(filter) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return mFilter.Accept(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // Bullet only calls this for a hit nearer than the best so far.
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    Normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }

  btVector3 Normal{0, 0, 0};

 private:
  const QueryFilter& mFilter;
};

}  // namespace engine::detail
