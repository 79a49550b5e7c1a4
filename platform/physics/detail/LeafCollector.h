#pragma once
// Gathers the broadphase proxies whose boxes overlap a volume, optionally only
// those whose filter group (the layer bit of a collider slot) is in a mask.
// Walking Bullet's tree directly, instead of btBroadphaseInterface::aabbTest,
// keeps the traversal stack on our stack and rejects other layers before any
// of our bookkeeping is touched.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <cstdint>
#include <vector>

namespace engine::detail {

class LeafCollector : public btDbvt::ICollide {
 public:
  LeafCollector(std::vector<btBroadphaseProxy*>& out, std::uint32_t groupMask) : mOut(out), mMask(groupMask) {}

  void Process(const btDbvtNode* leaf) override {
    auto* proxy = static_cast<btBroadphaseProxy*>(leaf->data);
    if (static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & mMask) mOut.push_back(proxy);
  }

  static void Collect(btDbvtBroadphase& broadphase, const btVector3& min, const btVector3& max,
                      std::vector<btBroadphaseProxy*>& out, std::uint32_t groupMask = 0xffffffffu) {
    out.clear();
    LeafCollector collector(out, groupMask);
    const ATTRIBUTE_ALIGNED16(btDbvtVolume) volume = btDbvtVolume::FromMM(min, max);
    broadphase.m_sets[0].collideTV(broadphase.m_sets[0].m_root, volume, collector);
    broadphase.m_sets[1].collideTV(broadphase.m_sets[1].m_root, volume, collector);
  }

 private:
  std::vector<btBroadphaseProxy*>& mOut;
  std::uint32_t mMask;
};

}  // namespace engine::detail
