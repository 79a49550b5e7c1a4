#pragma once
// The tree's leaves that overlap one box, in the order a tree walk meets them,
// kept up to date while proxies are added, moved and removed.
//
// Why: a batch of casts inside one region (the machine's 96 look-downs of a
// stamp) would each walk the tree from the root, and most of a walk is spent in
// the inner nodes near the top. One walk over the region's box, then a flat scan
// per cast, tests the same leaves in the same order.
//
// The walk order is that of LeafCollector and RayCaster: the sets in turn, and
// in each a stack that takes a node's second child before its first. Inserting,
// removing or moving one leaf (Bullet's insertleaf / removeleaf) never changes
// the order of the other leaves, so a changed leaf is taken out and, if it still
// overlaps the box, put back where the walk would now meet it. Anything that
// reshapes the tree as a whole (the rebuild) drops the cache; the next cast
// walks the box again.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine::detail {

class LeafBoxCache {
 public:
  // Starts caching the leaves in [min, max] grown by margin (so a leaf that a
  // cast inside [min, max] touches only within rounding is still among them);
  // built on first use.
  void Begin(const btVector3& min, const btVector3& max, btScalar margin) {
    mInner = btDbvtVolume::FromMM(min, max);
    const btVector3 pad(margin, margin, margin);
    mBox = btDbvtVolume::FromMM(min - pad, max + pad);
    mActive = true;
    mValid = false;
  }
  void End() {
    mActive = false;
    mValid = false;
    mLeaves.clear();
  }

  bool Active() const { return mActive; }
  bool Valid() const { return mValid; }
  void Invalidate() { mValid = false; }

  // Whether a segment's box lies inside the box given to Begin.
  bool Covers(const btVector3& min, const btVector3& max) const {
    return mActive && mInner.Mins().x() <= min.x() && mInner.Mins().y() <= min.y() && mInner.Mins().z() <= min.z() &&
           max.x() <= mInner.Maxs().x() && max.y() <= mInner.Maxs().y() && max.z() <= mInner.Maxs().z();
  }

  // Walks the tree over the box if the cache was dropped (or not built yet).
  void Ensure(const btDbvtBroadphase& broadphase) {
    if (!mValid) Build(broadphase);
  }
  const std::vector<const btDbvtNode*>& Leaves() const { return mLeaves; }

  // --- kept up to date by the broadphase ---
  void Remove(const btDbvtNode* leaf) {
    if (!mValid || !leaf) return;
    auto it = std::find(mLeaves.begin(), mLeaves.end(), leaf);
    if (it == mLeaves.end()) return;
    const std::size_t i = static_cast<std::size_t>(it - mLeaves.begin());
    mLeaves.erase(it);
    for (std::vector<float>& b : mBounds) b.erase(b.begin() + static_cast<std::ptrdiff_t>(i));
  }
  void Add(const btDbvtBroadphase& broadphase, const btDbvtNode* leaf) {
    if (!mValid || !leaf || !Intersect(leaf->volume, mBox)) return;
    const int set = SetOf(broadphase, leaf);
    if (set < 0) {  // not in a tree we know: start over
      mValid = false;
      return;
    }
    // The new leaf's path is read once; each comparison reads the other's.
    PathOf(leaf, mPath);
    const auto at = std::lower_bound(mLeaves.begin(), mLeaves.end(), leaf, [&](const btDbvtNode* other, const btDbvtNode*) {
      const int otherSet = SetOf(broadphase, other);
      if (otherSet != set) return otherSet < set;
      PathOf(other, mOtherPath);
      return Before(mOtherPath, mPath);
    });
    const std::size_t i = static_cast<std::size_t>(at - mLeaves.begin());
    mLeaves.insert(at, leaf);
    for (int k = 0; k < 6; ++k)
      mBounds[k].insert(mBounds[k].begin() + static_cast<std::ptrdiff_t>(i), BoundOf(leaf, k));
  }

  // The leaves whose boxes overlap [min, max] (a cast's segment, padded by the
  // caller), as indices into Leaves() in walk order. A cheap first sift: the
  // cast still tests each box exactly.
  const std::vector<std::uint32_t>& Overlapping(const btVector3& min, const btVector3& max) {
    mHits.resize(mLeaves.size());
    const float* lx = mBounds[0].data();
    const float* ly = mBounds[1].data();
    const float* lz = mBounds[2].data();
    const float* hx = mBounds[3].data();
    const float* hy = mBounds[4].data();
    const float* hz = mBounds[5].data();
    const float ax = min.x(), ay = min.y(), az = min.z(), bx = max.x(), by = max.y(), bz = max.z();
    std::size_t count = 0;
    // Written without branches on the boxes so the compiler can keep it in vector registers.
    for (std::size_t i = 0; i < mLeaves.size(); ++i) {
      const bool in = (lx[i] <= bx) & (hx[i] >= ax) & (ly[i] <= by) & (hy[i] >= ay) & (lz[i] <= bz) & (hz[i] >= az);
      mHits[count] = static_cast<std::uint32_t>(i);
      count += in ? 1 : 0;
    }
    mHits.resize(count);
    return mHits;
  }

 private:
  static float BoundOf(const btDbvtNode* leaf, int k) {
    return k < 3 ? leaf->volume.Mins()[k] : leaf->volume.Maxs()[k - 3];
  }

  void Build(const btDbvtBroadphase& broadphase) {
    mLeaves.clear();
    for (std::vector<float>& b : mBounds) b.clear();
    for (const btDbvt& tree : broadphase.m_sets) {
      if (!tree.m_root) continue;
      mStack.clear();
      mStack.push_back(tree.m_root);
      while (!mStack.empty()) {
        const btDbvtNode* n = mStack.back();
        mStack.pop_back();
        if (!Intersect(n->volume, mBox)) continue;
        if (n->isleaf()) {
          mLeaves.push_back(n);
          for (int k = 0; k < 6; ++k) mBounds[k].push_back(BoundOf(n, k));
        } else {
          mStack.push_back(n->childs[0]);
          mStack.push_back(n->childs[1]);
        }
      }
    }
    mValid = true;
  }

  // Which of the broadphase's sets holds the leaf (-1: none).
  static int SetOf(const btDbvtBroadphase& broadphase, const btDbvtNode* leaf) {
    const btDbvtNode* n = leaf;
    while (n->parent) n = n->parent;
    for (int i = 0; i < btDbvtBroadphase::STAGECOUNT; ++i)
      if (broadphase.m_sets[i].m_root == n) return i;
    return -1;
  }

  // Root-first path of a leaf: the child index taken at every level.
  static void PathOf(const btDbvtNode* leaf, std::vector<std::uint8_t>& path) {
    path.clear();
    for (const btDbvtNode* n = leaf; n->parent; n = n->parent)
      path.push_back(n->parent->childs[1] == n ? 1 : 0);
    std::reverse(path.begin(), path.end());
  }

  // Whether a walk of one tree meets the leaf with path a before the one with path b.
  static bool Before(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i)
      if (a[i] != b[i]) return a[i] > b[i];  // the second child is taken first
    return a.size() < b.size();  // only for a leaf compared with itself
  }

  btDbvtVolume mInner;
  btDbvtVolume mBox;
  bool mActive = false;
  bool mValid = false;
  std::vector<const btDbvtNode*> mLeaves;
  std::vector<float> mBounds[6];
  std::vector<std::uint32_t> mHits;
  std::vector<const btDbvtNode*> mStack;
  std::vector<std::uint8_t> mPath;
  std::vector<std::uint8_t> mOtherPath;
};

}  // namespace engine::detail
