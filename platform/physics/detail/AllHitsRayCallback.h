/*
 * Turns the hits Bullet reports along a ray into RaycastHit entries. The filter screens broadphase
 * proxies first, then each reported object is mapped to its collider through its slot index. The
 * filter and the output vector are held by reference and must outlive the callback.
 */
#pragma once
// Appends every accepted hit of a ray to the caller's vector (unsorted).
#include <btBulletCollisionCommon.h>

#include <glm/glm.hpp>
#include <vector>

#include "platform/physics/RaycastHit.h"
#include "platform/physics/detail/QueryFilter.h"

namespace engine::detail {

class AllHitsRayCallback : public btCollisionWorld::RayResultCallback {
 public:
  AllHitsRayCallback(const QueryFilter& filter, const glm::vec3& origin, const glm::vec3& direction, float length,
                     std::vector<RaycastHit>& out)
      : mFilter(filter), mOrigin(origin), mDirection(direction), mLength(length), mOut(out) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return mFilter.Accept(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    m_collisionObject = r.m_collisionObject;
    // A local normal is only rotated by the basis, as translation has no meaning for a direction.
    const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                           : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    RaycastHit hit;
    hit.HitCollider = (*mFilter.Slots)[static_cast<std::size_t>(r.m_collisionObject->getUserIndex2())].Owner;
    // A fraction of 0.25 on a length of 20 gives 5; the point below relies on a unit-length
    // direction.
    hit.Distance = r.m_hitFraction * mLength;
    hit.Point = mOrigin + mDirection * hit.Distance;
    hit.Normal = glm::vec3(n.x(), n.y(), n.z());
    mOut.push_back(hit);
    // Returning this hit's fraction instead would make Bullet cut off farther volumes.
    return m_closestHitFraction;  // unchanged: keep collecting
  }

 private:
  const QueryFilter& mFilter;
  glm::vec3 mOrigin;
  glm::vec3 mDirection;
  float mLength;
  std::vector<RaycastHit>& mOut;
};

}  // namespace engine::detail
