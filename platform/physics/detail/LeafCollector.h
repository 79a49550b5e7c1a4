#pragma once
// Gathers the broadphase proxies whose boxes overlap a volume. Walking Bullet's
// two trees directly (instead of btBroadphaseInterface::aabbTest) keeps the
// traversal stack on our stack and skips a virtual call per leaf.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <vector>

namespace engine::detail {

class LeafCollector : public btDbvt::ICollide {
 public:
  explicit LeafCollector(std::vector<btBroadphaseProxy*>& out) : mOut(out) {}

  void Process(const btDbvtNode* leaf) override { mOut.push_back(static_cast<btBroadphaseProxy*>(leaf->data)); }

  static void Collect(btDbvtBroadphase& broadphase, const btVector3& min, const btVector3& max,
                      std::vector<btBroadphaseProxy*>& out) {
    out.clear();
    LeafCollector collector(out);
    const ATTRIBUTE_ALIGNED16(btDbvtVolume) volume = btDbvtVolume::FromMM(min, max);
    broadphase.m_sets[0].collideTV(broadphase.m_sets[0].m_root, volume, collector);
    broadphase.m_sets[1].collideTV(broadphase.m_sets[1].m_root, volume, collector);
  }

 private:
  std::vector<btBroadphaseProxy*>& mOut;
};

}  // namespace engine::detail
