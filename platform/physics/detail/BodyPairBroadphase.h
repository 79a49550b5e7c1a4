#pragma once
// Bullet's dynamic AABB tree, finding pairs the way this world needs them. Only
// pairs with an awake dynamic body matter to the solver (trigger overlaps are the
// world's own pass), so instead of colliding the whole tree with itself each step
// we query the tree around each awake body. Bullet's stock step also moves
// proxies between a "moving" and a "resting" tree as they start and stop, which
// costs a node allocation per move; here every proxy stays in one tree and is
// updated in place.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/physics/detail/BodyRecord.h"
#include "platform/physics/detail/LeafCollector.h"

namespace engine::detail {

class BodyPairBroadphase : public btDbvtBroadphase {
 public:
  BodyPairBroadphase(const std::vector<std::uint32_t>& bodyList, const std::vector<std::unique_ptr<BodyRecord>>& bodies)
      : mBodyList(bodyList), mBodies(bodies) {
    m_deferedcollide = true;  // a moved proxy does not look for pairs by itself
    mLeaves.reserve(64);
  }

  void Debug(bool rebuild) {
    fprintf(stderr, "depth %d leaves %d\n", btDbvt::maxdepth(m_sets[0].m_root), m_sets[0].m_leaves);
    if (rebuild) { m_sets[0].optimizeTopDown(); fprintf(stderr, "after depth %d\n", btDbvt::maxdepth(m_sets[0].m_root)); }
  }
  void calculateOverlappingPairs(btDispatcher* dispatcher) override {
    m_sets[0].optimizeIncremental(1);
    for (std::uint32_t r : mBodyList) {
      BodyRecord& rec = *mBodies[r];
      if (!rec.InWorld || !rec.Body.isActive()) continue;
      btBroadphaseProxy* proxy = rec.Body.getBroadphaseHandle();
      LeafCollector::Collect(*this, proxy->m_aabbMin, proxy->m_aabbMax, mLeaves);
      // The pair cache's filter refuses pairs nobody needs.
      for (btBroadphaseProxy* other : mLeaves)
        if (other != proxy) m_paircache->addOverlappingPair(proxy, other);
    }
    // Pairs whose boxes have parted go (with their contact manifolds).
    btBroadphasePairArray& pairs = m_paircache->getOverlappingPairArray();
    for (int i = pairs.size() - 1; i >= 0; --i) {
      btBroadphaseProxy* a = pairs[i].m_pProxy0;
      btBroadphaseProxy* b = pairs[i].m_pProxy1;
      if (!TestAabbAgainstAabb2(a->m_aabbMin, a->m_aabbMax, b->m_aabbMin, b->m_aabbMax))
        m_paircache->removeOverlappingPair(a, b, dispatcher);
    }
  }

 private:
  const std::vector<std::uint32_t>& mBodyList;
  const std::vector<std::unique_ptr<BodyRecord>>& mBodies;
  std::vector<btBroadphaseProxy*> mLeaves;
};

}  // namespace engine::detail
