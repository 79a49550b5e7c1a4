#pragma once
// Gathers the broadphase proxies whose boxes overlap a volume, optionally only
// those whose filter group (the layer bit of a collider slot) is in a mask. It
// walks Bullet's trees itself with a fixed stack: no allocation, no virtual call
// per node, and other layers are rejected before any bookkeeping is touched.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <cstdint>
#include <vector>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace engine::detail {

class LeafCollector {
 public:
  static void Collect(btDbvtBroadphase& broadphase, const btVector3& min, const btVector3& max,
                      std::vector<btBroadphaseProxy*>& out, std::uint32_t groupMask = 0xffffffffu) {
    out.clear();
    const ATTRIBUTE_ALIGNED16(btDbvtVolume) volume = btDbvtVolume::FromMM(min, max);
    ForEachLeaf(broadphase, volume, groupMask,
                [&out](const btDbvtNode* leaf) { out.push_back(static_cast<btBroadphaseProxy*>(leaf->data)); });
  }

  // Calls f with every leaf whose box overlaps the volume and whose filter group
  // is in the mask, in walk order: the sets in turn, each depth first, first
  // child before second. Everything that lists leaves relies on that order.
  template <typename F>
  static void ForEachLeaf(const btDbvtBroadphase& broadphase, const btDbvtVolume& volume, std::uint32_t groupMask,
                          F&& f) {
    struct Deep : btDbvt::ICollide {  // only when a tree is deeper than the fixed stack allows
      F& Visit;
      std::uint32_t Mask;
      Deep(F& visit, std::uint32_t mask) : Visit(visit), Mask(mask) {}
      void Process(const btDbvtNode* leaf) override {
        if (OnGroups(leaf, Mask)) Visit(leaf);
      }
    };
    for (const btDbvt& tree : broadphase.m_sets) {
      if (!tree.m_root) continue;
      const btDbvtNode* stack[STACK_SIZE];
      int top = 0;
      stack[top++] = tree.m_root;
      while (top > 0) {
        const btDbvtNode* n = stack[--top];
        if (!Overlaps(n->volume, volume)) continue;
        if (n->isleaf()) {
          if (OnGroups(n, groupMask)) f(n);
        } else if (top + 2 <= STACK_SIZE) {
          stack[top++] = n->childs[0];
          stack[top++] = n->childs[1];
        } else {
          Deep deep(f, groupMask);
          tree.collideTV(n, volume, deep);
        }
      }
    }
  }

 public:
  // Bullet's Intersect (its plain build: every bound compared with <= or >=,
  // so a NaN bound intersects nothing), in four lanes at once.
  static bool Overlaps(const btDbvtVolume& a, const btDbvtVolume& b) {
#if defined(__SSE__)
    const __m128 lowBelowHigh = _mm_cmple_ps(_mm_loadu_ps(&a.Mins()[0]), _mm_loadu_ps(&b.Maxs()[0]));
    const __m128 highAboveLow = _mm_cmpge_ps(_mm_loadu_ps(&a.Maxs()[0]), _mm_loadu_ps(&b.Mins()[0]));
    return (_mm_movemask_ps(_mm_and_ps(lowBelowHigh, highAboveLow)) & 7) == 7;
#else
    return Intersect(a, b);
#endif
  }

 private:
  static constexpr int STACK_SIZE = 256;

  static bool OnGroups(const btDbvtNode* leaf, std::uint32_t mask) {
    return (static_cast<std::uint32_t>(static_cast<const btBroadphaseProxy*>(leaf->data)->m_collisionFilterGroup) &
            mask) != 0;
  }
};

}  // namespace engine::detail
