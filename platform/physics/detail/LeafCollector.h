#pragma once
// Gathers the broadphase proxies whose boxes overlap a volume, optionally only
// those whose filter group (the layer bit of a collider slot) is in a mask. It
// walks Bullet's trees itself with a fixed stack: no allocation, no virtual call
// per node, and other layers are rejected before any bookkeeping is touched.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <cstdint>
#include <vector>

namespace engine::detail {

class LeafCollector : public btDbvt::ICollide {
 public:
  LeafCollector(std::vector<btBroadphaseProxy*>& out, std::uint32_t groupMask) : mOut(out), mMask(groupMask) {}

  // Used only when a tree is deeper than the fixed stack allows.
  void Process(const btDbvtNode* leaf) override { Take(leaf); }

  static void Collect(btDbvtBroadphase& broadphase, const btVector3& min, const btVector3& max,
                      std::vector<btBroadphaseProxy*>& out, std::uint32_t groupMask = 0xffffffffu) {
    out.clear();
    LeafCollector collector(out, groupMask);
    const ATTRIBUTE_ALIGNED16(btDbvtVolume) volume = btDbvtVolume::FromMM(min, max);
    for (btDbvt& tree : broadphase.m_sets) {
      if (!tree.m_root) continue;
      const btDbvtNode* stack[STACK_SIZE];
      int top = 0;
      stack[top++] = tree.m_root;
      while (top > 0) {
        const btDbvtNode* n = stack[--top];
        if (!Intersect(n->volume, volume)) continue;
        if (n->isleaf()) {
          collector.Take(n);
        } else if (top + 2 <= STACK_SIZE) {
          stack[top++] = n->childs[0];
          stack[top++] = n->childs[1];
        } else {
          tree.collideTV(n, volume, collector);
        }
      }
    }
  }

 private:
  static constexpr int STACK_SIZE = 256;

  void Take(const btDbvtNode* leaf) {
    auto* proxy = static_cast<btBroadphaseProxy*>(leaf->data);
    if (static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & mMask) mOut.push_back(proxy);
  }

  std::vector<btBroadphaseProxy*>& mOut;
  std::uint32_t mMask;
};

}  // namespace engine::detail
