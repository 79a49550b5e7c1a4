#pragma once
// Walks Bullet's tree along a ray and tests the volumes it meets. Boxes, the
// common case (banknotes, floors, gates), are tested exactly with Bullet's
// slab test in the box's own frame; other shapes go through Bullet's general
// ray test. A cheap test against the volume's exact bounds comes first, because
// the tree holds padded boxes.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <vector>

#include "platform/physics/detail/LeafBoxCache.h"
#include "platform/physics/detail/QueryFilter.h"
#include "platform/physics/detail/SlotInfo.h"

namespace engine::detail {

// btRayAabb(from, to, -half, half, param, normal) for a ray that keeps x and z,
// by the same operations: the box's centre is 0 and its half extent half, to
// the bit, and x and z only ever reject, so y alone sets the entry (and the
// normal) and the exit. Same answer, param and normal.
inline bool VerticalRayHitsBox(const btVector3& from, const btVector3& to, const btVector3& half, btScalar& param,
                               btVector3& normal) {
  if (from.x() < -half.x() || from.x() > half.x() || from.z() < -half.z() || from.z() > half.z()) return false;
  const btScalar sy = from.y(), ty = to.y(), hy = half.y();
  const bool sourceBelow = sy < -hy, sourceAbove = sy > hy;
  const bool targetBelow = ty < -hy, targetAbove = ty > hy;
  if ((sourceBelow && targetBelow) || (sourceAbove && targetAbove)) return false;
  const btScalar r = ty - sy;
  btScalar enter = btScalar(0.0), exit = param, hitSign = 0;
  for (int pass = 0; pass < 2; ++pass) {  // the lower face (sign 1), then the upper (sign -1)
    const btScalar sign = pass == 0 ? btScalar(1) : btScalar(-1.);
    const bool sourceOut = pass == 0 ? sourceBelow : sourceAbove;
    const bool targetOut = pass == 0 ? targetBelow : targetAbove;
    if (sourceOut) {
      const btScalar lambda = (-sy - hy * sign) / r;
      if (enter <= lambda) {
        enter = lambda;
        hitSign = sign;
      }
    } else if (targetOut) {
      const btScalar lambda = (-sy - hy * sign) / r;
      btSetMin(exit, lambda);
    }
  }
  if (!(enter <= exit)) return false;
  param = enter;
  normal.setValue(0, 0, 0);
  normal[1] = hitSign;
  return true;
}

// btRayAabb's yes or no for a ray that keeps x and z (a look-down): the same
// test in the box's own frame (centre 0), which subtracts the centre exactly
// as btRayAabb does.
inline bool VerticalRayHitsAabb(const btVector3& from, const btVector3& to, const btVector3& min,
                                const btVector3& max, btScalar param) {
  const btVector3 half = (max - min) * btScalar(0.5);
  const btVector3 center = (max + min) * btScalar(0.5);
  btVector3 normal;
  return VerticalRayHitsBox(from - center, to - center, half, param, normal);
}

class RayCaster : public btBroadphaseRayCallback {
 public:
  // layerMask skips other layers' proxies by their layer bit before anything else.
  // filter is the one result's needsCollision asks (read here directly: no virtual call per leaf).
  RayCaster(const std::vector<SlotInfo>& slots, const btVector3& from, const btVector3& to, std::uint32_t layerMask,
            const QueryFilter& filter, btCollisionWorld::RayResultCallback& result)
      : mSlots(slots), mFrom(from), mTo(to), mLayerMask(layerMask), mFilter(filter), mResult(result) {
    btVector3 dir = to - from;
    dir.normalize();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < btScalar(0);
    }
    m_lambda_max = dir.dot(to - from);
    mFromTransform.setIdentity();
    mFromTransform.setOrigin(from);
    mToTransform.setIdentity();
    mToTransform.setOrigin(to);
    mVertical = from.x() == to.x() && from.z() == to.z();
  }

  // Walks both trees of the broadphase along the ray (stack: the caller's buffer,
  // reused). Once a hit is found, boxes beyond it are no longer opened.
  void Cast(btDbvtBroadphase& broadphase, std::vector<const btDbvtNode*>& stack) {
    btVector3 bounds[2];
    for (btDbvt& tree : broadphase.m_sets) {
      if (!tree.m_root) continue;
      stack.clear();
      stack.push_back(tree.m_root);
      while (!stack.empty()) {
        const btDbvtNode* n = stack.back();
        stack.pop_back();
        bounds[0] = n->volume.Mins();
        bounds[1] = n->volume.Maxs();
        btScalar enter = 0;
        if (!btRayAabb2(mFrom, m_rayDirectionInverse, m_signs, bounds, enter, 0,
                        m_lambda_max * mResult.m_closestHitFraction))
          continue;
        if (n->isleaf()) {
          if (!process(static_cast<const btBroadphaseProxy*>(n->data))) return;
        } else {
          stack.push_back(n->childs[0]);
          stack.push_back(n->childs[1]);
        }
      }
    }
  }

  // The same cast over a region's leaves (LeafBoxCache), met in the order a
  // walk meets them: every leaf the walk would reach passes the same box test
  // here, since each inner node's box holds its leaves' boxes. Leaves whose
  // boxes miss the segment's box (grown by pad) are sifted out first.
  void CastLeaves(LeafBoxCache& region, btScalar pad) {
    btVector3 lo = mFrom, hi = mFrom;
    lo.setMin(mTo);
    hi.setMax(mTo);
    // A vertical ray reads its column of the region.
    std::uint32_t cell = LeafBoxCache::END, wide = LeafBoxCache::END;
    if (mFrom.x() == mTo.x() && mFrom.z() == mTo.z() && region.Column(mFrom.x(), mFrom.z(), cell, wide)) {
      // The two lists merged by rank: walk order.
      const std::vector<LeafBoxCache::Entry>& pool = region.Pool();
      while (cell != LeafBoxCache::END || wide != LeafBoxCache::END) {
        const bool fromCell = wide == LeafBoxCache::END || (cell != LeafBoxCache::END && pool[cell].Rank < pool[wide].Rank);
        std::uint32_t& next = fromCell ? cell : wide;
        const btDbvtNode* leaf = pool[next].Leaf;
        next = pool[next].Next;
        if (!Visit(leaf)) return;
      }
      return;
    }
    const btVector3 grow(pad, pad, pad);
    const std::vector<const btDbvtNode*>& leaves = region.Leaves();
    for (std::uint32_t i : region.Overlapping(lo - grow, hi + grow))
      if (!Visit(leaves[i])) return;
  }

  // The walk's test of a leaf, then the leaf itself; false ends the cast.
  bool Visit(const btDbvtNode* n) {
    btVector3 bounds[2] = {n->volume.Mins(), n->volume.Maxs()};
    btScalar enter = 0;
    if (!btRayAabb2(mFrom, m_rayDirectionInverse, m_signs, bounds, enter, 0,
                    m_lambda_max * mResult.m_closestHitFraction))
      return true;
    return process(static_cast<const btBroadphaseProxy*>(n->data));
  }

  bool process(const btBroadphaseProxy* proxy) override {
    if (mResult.m_closestHitFraction == btScalar(0)) return false;
    if (!(static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & mLayerMask)) return true;
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!mFilter.Accept(object)) return true;
    const SlotInfo& s = mSlots[static_cast<std::size_t>(object->getUserIndex2())];
    btScalar bound = mResult.m_closestHitFraction;
    btVector3 unused;
    const btVector3 lo(s.BoundsMin.x, s.BoundsMin.y, s.BoundsMin.z), hi(s.BoundsMax.x, s.BoundsMax.y, s.BoundsMax.z);
    if (mVertical ? !VerticalRayHitsAabb(mFrom, mTo, lo, hi, bound) : !btRayAabb(mFrom, mTo, lo, hi, bound, unused))
      return true;
    const btCollisionShape* shape = object->getCollisionShape();
    const btTransform& t = object->getWorldTransform();
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
      btScalar fraction = mResult.m_closestHitFraction;
      btVector3 normal(0, 0, 0);
      // The segment in the box's own frame. A box that is not turned at all (a
      // banknote, a floor, a gate's stripe) only shifts it: the inverse
      // transform would multiply by ones and zeros and give the same numbers
      // (up to the sign of an exact zero, which the slab test never reads).
      bool met;
      if (s.Unturned) {
        const btVector3& origin = t.getOrigin();
        met = mVertical ? VerticalRayHitsBox(mFrom - origin, mTo - origin, half, fraction, normal)
                        : btRayAabb(mFrom - origin, mTo - origin, -half, half, fraction, normal);
      } else {
        const btTransform inverse = t.inverse();
        met = btRayAabb(inverse * mFrom, inverse * mTo, -half, half, fraction, normal);
      }
      // A zero normal means the ray starts inside: not a hit, as for every shape.
      if (!met || normal.isZero() || !(fraction < mResult.m_closestHitFraction)) return true;
      // btRayAabb's normal points into the box; the surface normal points out.
      btCollisionWorld::LocalRayResult hit(object, nullptr, t.getBasis() * -normal, fraction);
      mResult.addSingleResult(hit, true);
      return true;
    }
    btCollisionWorld::rayTestSingle(mFromTransform, mToTransform, object, shape, t, mResult);
    return true;
  }

 private:
  bool mVertical = false;
  const std::vector<SlotInfo>& mSlots;
  btVector3 mFrom;
  btVector3 mTo;
  std::uint32_t mLayerMask;
  const QueryFilter& mFilter;
  btTransform mFromTransform;
  btTransform mToTransform;
  btCollisionWorld::RayResultCallback& mResult;
};

}  // namespace engine::detail
