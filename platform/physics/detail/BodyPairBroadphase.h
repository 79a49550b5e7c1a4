#pragma once
// Bullet's dynamic AABB tree, kept the way this world uses it.
//
// Pairs: only pairs with an awake dynamic body matter to the solver (trigger
// overlaps are the world's own pass), so instead of colliding the whole tree
// with itself each step we query the tree around each awake body. Bullet's stock
// step also moves proxies between a "moving" and a "resting" tree as they start
// and stop, which costs node allocations; here every proxy stays in one tree.
//
// Shape of the tree: Bullet inserts a leaf by walking down towards the nearer
// child and never rebalances. Volumes placed in track order (a level loading
// row by row, banknotes printed as the machine advances) then grow a tree as
// deep as a list. After enough such placements the tree is rebuilt top-down by
// median splits, reusing its own nodes, so the rebuild allocates nothing.
//
// Region cache: while a batch of casts runs inside one box (see LeafBoxCache),
// every proxy added, moved or removed is reported to the cache, which keeps its
// leaves and their walk order as a fresh walk would find them. The trigger
// pass's kept cluster walks (see ClusterWalkCache) hear of the same changes.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <algorithm>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__SSE__)
#include <xmmintrin.h>
#endif
#include <memory>
#include <vector>

#include "platform/physics/detail/BodyRecord.h"
#include "platform/physics/detail/ClusterWalkCache.h"
#include "platform/physics/detail/LeafBoxCache.h"
#include "platform/physics/detail/LeafCollector.h"

namespace engine::detail {

class BodyPairBroadphase : public btDbvtBroadphase {
 public:
  BodyPairBroadphase(const std::vector<std::uint32_t>& bodyList, const std::vector<std::unique_ptr<BodyRecord>>& bodies)
      : mBodyList(bodyList), mBodies(bodies) {
    m_deferedcollide = true;  // a moved proxy does not look for pairs by itself
    mLeaves.reserve(64);
    Reserve(4096);
  }

  // Room for a rebuild of a tree of this many leaves (the world's slots and
  // bodies), so that a rebuild mid-level allocates nothing.
  void Reserve(std::size_t leaves) {
    mLeafNodes.reserve(leaves);
    mEntries.reserve(leaves);
    mInner.reserve(leaves);
    mLevelOrder.reserve(2 * leaves);
    mFirstChild.reserve(2 * leaves);
    mLevelCentre.reserve(2 * leaves);
    mWalk.reserve(leaves + 1);
    // Bullet's ray and sweep walks keep their stack here and double it as the
    // tree gets deeper: room for the deepest tree of that many leaves.
    if (m_rayTestStacks.size() > 0) m_rayTestStacks[0].reserve(static_cast<int>(2 * leaves));
  }

  btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                 int collisionFilterGroup, int collisionFilterMask, btDispatcher* dispatcher) override {
    btBroadphaseProxy* proxy = btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr,
                                                             collisionFilterGroup, collisionFilterMask, dispatcher);
    if (mRegion.Valid()) mRegion.Add(static_cast<btDbvtProxy*>(proxy)->leaf);
    mClusters.Note(proxy);
    return proxy;
  }
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
    if (mRegion.Valid()) mRegion.Remove(static_cast<btDbvtProxy*>(proxy)->leaf);
    mClusters.Forget();
    btDbvtBroadphase::destroyProxy(proxy, dispatcher);
  }
  void setAabb(btBroadphaseProxy* absproxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override {
    if (!mRegion.Valid()) {
      btDbvtBroadphase::setAabb(absproxy, aabbMin, aabbMax, dispatcher);
      mClusters.Note(absproxy);
      return;
    }
    auto* proxy = static_cast<btDbvtProxy*>(absproxy);
    const btDbvtNode* before = proxy->leaf;
    const btDbvtVolume was = before->volume;
    btDbvtBroadphase::setAabb(absproxy, aabbMin, aabbMax, dispatcher);
    mClusters.Note(absproxy);
    // A box that still fits the leaf's padded box leaves the tree as it was.
    if (proxy->leaf == before && !NotEqual(was, before->volume)) return;
    mRegion.Remove(before);
    mRegion.Add(proxy->leaf);
  }

  // The region cache for a batch of casts.
  LeafBoxCache& Region() { return mRegion; }
  // The trigger pass's kept cluster walks.
  ClusterWalkCache& Clusters() { return mClusters; }

  // A proxy was placed somewhere new (not a small step of a moving volume).
  void NotePlacement() { ++mPlacements; }

  // Rebuilds the tree once placements reach a quarter of its size.
  void Maintain() {
    const int leaves = m_sets[0].m_leaves;
    if (mPlacements < 64 || mPlacements * 4 < leaves) return;
    mPlacements = 0;
    mRegion.Invalidate();
    Rebuild(m_sets[0]);
  }

  void calculateOverlappingPairs(btDispatcher* dispatcher) override {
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
  void Rebuild(btDbvt& tree) {
    if (!tree.m_root || tree.m_root->isleaf()) return;
    CollectNodes(tree.m_root, static_cast<std::size_t>(tree.m_leaves));
    tree.m_root = Child(0, mEntries.size(), nullptr);
  }

  // The leaves and inner nodes in the order of a depth-first walk that takes
  // each node's second child first (the order the rebuild has always taken
  // them in, which decides its tree). The nodes lie all over the heap, and a
  // depth-first walk waits for each one before it can read the next; going
  // level by level instead reads a whole level's nodes independently (each
  // asked for as its parent is read), then the depth-first order is walked
  // over indices that are already at hand.
  void CollectNodes(btDbvtNode* root, std::size_t leaves) {
    // A tree of n leaves has 2n - 1 nodes; the walk's stack holds at most one
    // more than the tree is deep, and a tree grown as deep as a list is n - 1 deep.
    const std::size_t nodes = 2 * leaves - 1;
    if (mLevelOrder.size() < nodes) {
      mLevelOrder.resize(nodes);
      mFirstChild.resize(nodes);
      mLevelCentre.resize(nodes);
      mWalk.resize(leaves + 1);
    }
    btDbvtNode** order = mLevelOrder.data();
    std::uint32_t* firstChild = mFirstChild.data();
    RebuildEntry* centre = mLevelCentre.data();
    std::size_t count = 1;
    order[0] = root;
    for (std::size_t i = 0; i < count; ++i) {
      const btDbvtNode* n = order[i];
      if (n->isleaf()) {
        const btVector3 c = n->volume.Center();
        firstChild[i] = 0;
        centre[i] = {{c.x(), c.y(), c.z()}, 0};
        continue;
      }
      firstChild[i] = static_cast<std::uint32_t>(count);
      __builtin_prefetch(n->childs[0]);
      __builtin_prefetch(n->childs[1]);
      order[count] = n->childs[0];
      order[count + 1] = n->childs[1];
      count += 2;
    }
    mEntries.resize(leaves);
    mLeafNodes.resize(leaves);
    mInner.resize(leaves - 1);
    RebuildEntry* entries = mEntries.data();
    btDbvtNode** leafNodes = mLeafNodes.data();
    btDbvtNode** inner = mInner.data();
    std::uint32_t* walk = mWalk.data();
    std::size_t top = 0, leavesOut = 0, innerOut = 0;
    walk[top++] = 0;
    while (top > 0) {
      const std::uint32_t i = walk[--top];
      const std::uint32_t first = firstChild[i];
      if (first == 0) {
        entries[leavesOut] = centre[i];
        entries[leavesOut].Leaf = static_cast<std::uint32_t>(leavesOut);
        leafNodes[leavesOut++] = order[i];
      } else {
        inner[innerOut++] = order[i];
        walk[top++] = first;
        walk[top++] = first + 1;
      }
    }
  }

  // A binary tree over n leaves has n - 1 inner nodes: exactly the ones collected.
  // The leaves' centres are read once into mEntries, 16 bytes each: the median
  // splits then compare and move small contiguous records instead of following
  // each leaf to its box, with the same comparisons in the same order, so the
  // tree is the same.
  btDbvtNode* Build(std::size_t begin, std::size_t end, btDbvtNode* parent) {
    float lo[4] = {BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT, 0.0f};
    float hi[4] = {-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT, 0.0f};
    CentreBounds(begin, end, lo, hi);
    const int axis = btVector3(hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]).maxAxis();
    const std::size_t mid = begin + (end - begin) / 2;
    if (end - begin <= 3) {
      // What std::nth_element does with three or fewer: an insertion sort.
      for (std::size_t i = begin + 1; i < end; ++i)
        for (std::size_t j = i; j > begin && mEntries[j].Center[axis] < mEntries[j - 1].Center[axis]; --j)
          std::swap(mEntries[j], mEntries[j - 1]);
    } else {
      switch (axis) {
        case 0: Split<0>(begin, mid, end); break;
        case 1: Split<1>(begin, mid, end); break;
        default: Split<2>(begin, mid, end); break;
      }
    }
    btDbvtNode* node = mInner.back();
    mInner.pop_back();
    node->parent = parent;
    node->childs[0] = Child(begin, mid, node);
    node->childs[1] = Child(mid, end, node);
    MergeBoxes(node->childs[0]->volume, node->childs[1]->volume, node->volume);
    return node;
  }
  btDbvtNode* Child(std::size_t begin, std::size_t end, btDbvtNode* parent) {
    if (end - begin > 1) return Build(begin, end, parent);
    btDbvtNode* leaf = mLeafNodes[mEntries[begin].Leaf];
    leaf->parent = parent;
    return leaf;
  }
  template <int Axis>
  void Split(std::size_t begin, std::size_t mid, std::size_t end) {
    std::nth_element(mEntries.begin() + static_cast<std::ptrdiff_t>(begin),
                     mEntries.begin() + static_cast<std::ptrdiff_t>(mid),
                     mEntries.begin() + static_cast<std::ptrdiff_t>(end),
                     [](const RebuildEntry& a, const RebuildEntry& b) { return a.Center[Axis] < b.Center[Axis]; });
  }

  struct RebuildEntry {
    float Center[3];
    std::uint32_t Leaf;  // into mLeafNodes
  };
  static_assert(sizeof(RebuildEntry) == 4 * sizeof(float));

  // Bullet's Merge: per axis the smaller of the two lower bounds (a < b ? a : b)
  // and the larger of the upper ones (a > b ? a : b), which is what SSE's min
  // and max compute; the fourth lane keeps what it held. Written out, the
  // compiler no longer checks at every node whether the three boxes overlap.
  static void MergeBoxes(const btDbvtVolume& a, const btDbvtVolume& b, btDbvtVolume& r) {
#if defined(__SSE2__)
    const __m128 fourth = _mm_castsi128_ps(_mm_set_epi32(-1, 0, 0, 0));
    float* rMin = r.tMins();
    float* rMax = r.tMaxs();
    const __m128 lo = _mm_min_ps(_mm_load_ps(a.Mins()), _mm_load_ps(b.Mins()));
    const __m128 hi = _mm_max_ps(_mm_load_ps(a.Maxs()), _mm_load_ps(b.Maxs()));
    _mm_store_ps(rMin, _mm_or_ps(_mm_andnot_ps(fourth, lo), _mm_and_ps(fourth, _mm_load_ps(rMin))));
    _mm_store_ps(rMax, _mm_or_ps(_mm_andnot_ps(fourth, hi), _mm_and_ps(fourth, _mm_load_ps(rMax))));
#else
    Merge(a, b, r);
#endif
  }

  // The smallest and largest centre of the entries [begin, end) per axis (the
  // fourth lane is the leaf's index and means nothing here).
  void CentreBounds(std::size_t begin, std::size_t end, float lo[4], float hi[4]) const {
#if defined(__SSE__)
    // Two pairs of running bounds, so that each min and max need not wait
    // for the one before (min and max give the same answer in any order).
    __m128 l0 = _mm_loadu_ps(lo), h0 = _mm_loadu_ps(hi);
    __m128 l1 = l0, h1 = h0;
    std::size_t i = begin;
    for (; i + 2 <= end; i += 2) {
      const __m128 a = _mm_loadu_ps(mEntries[i].Center);
      const __m128 b = _mm_loadu_ps(mEntries[i + 1].Center);
      l0 = _mm_min_ps(l0, a);
      h0 = _mm_max_ps(h0, a);
      l1 = _mm_min_ps(l1, b);
      h1 = _mm_max_ps(h1, b);
    }
    if (i < end) {
      const __m128 a = _mm_loadu_ps(mEntries[i].Center);
      l0 = _mm_min_ps(l0, a);
      h0 = _mm_max_ps(h0, a);
    }
    _mm_storeu_ps(lo, _mm_min_ps(l0, l1));
    _mm_storeu_ps(hi, _mm_max_ps(h0, h1));
#else
    for (std::size_t i = begin; i < end; ++i)
      for (int k = 0; k < 3; ++k) {
        const float c = mEntries[i].Center[k];
        lo[k] = lo[k] < c ? lo[k] : c;
        hi[k] = hi[k] > c ? hi[k] : c;
      }
#endif
  }

  const std::vector<std::uint32_t>& mBodyList;
  const std::vector<std::unique_ptr<BodyRecord>>& mBodies;
  std::vector<btBroadphaseProxy*> mLeaves;
  std::vector<btDbvtNode*> mLeafNodes;
  std::vector<RebuildEntry> mEntries;
  std::vector<btDbvtNode*> mInner;
  std::vector<btDbvtNode*> mLevelOrder;        // the rebuild's walk: the tree level by level
  std::vector<std::uint32_t> mFirstChild;      // per node there: where its first child is, 0 for a leaf
  std::vector<RebuildEntry> mLevelCentre;
  std::vector<std::uint32_t> mWalk;            // the depth-first walk's stack over those
  int mPlacements = 0;
  LeafBoxCache mRegion;
  ClusterWalkCache mClusters;
};

}  // namespace engine::detail
