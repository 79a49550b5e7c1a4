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
//
// Only leaves on the region's layers are kept (the machine's look-downs see six
// of them; its own parts and the parked volumes of banknotes gone back to their
// pool lie in the same box, and were most of its leaves). A ray on other layers
// walks the tree. A leaf that comes onto one of the layers while the cache is
// kept (a printed banknote gets its layer after it entered the tree) is added
// then; one that leaves them stays listed, and the cast's own layer test skips
// it, as a walk's would.
//
// Vertical rays (look-downs) go through columns: the box's ground plan is cut
// into cells, and each cell lists, in walk order, the leaves whose boxes reach
// into it. A leaf keeps a rank (its place in walk order, fractional for leaves
// put back between two others) to keep the cells in order.
//
// Putting a leaf back is the dear part (finding its place in walk order reads
// the paths of several leaves), and most leaves changed during a stamp are its
// own printed banknotes, which lie under the slot that printed them and no
// other slot's ray. So a changed leaf is taken out at once but put back only
// when a cast could meet it: a vertical ray first puts back the waiting leaves
// whose boxes reach its line, any other cast all of them. The listed leaves are
// always in walk order (a leaf that moved in the tree is never listed at its
// old place), so a leaf put back late finds the place a prompt one would: the
// same leaves, in the same order, for every cast.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/physics/detail/LeafCollector.h"

namespace engine::detail {

class LeafBoxCache {
 public:
  // Room for a large machine over a dense field, so that stamps do not allocate.
  LeafBoxCache() {
    mLeaves.reserve(2048);
    mRank.reserve(2048);
    for (std::vector<float>& b : mBounds) b.reserve(2048);
    mPool.reserve(16384);
    mHeads.reserve(static_cast<std::size_t>(MAX_CELLS));
    mIn.reserve(2048);
    mHits.reserve(512);
    mPath.reserve(128);
    mOtherPath.reserve(128);
    mWaiting.reserve(256);
  }

  // Starts caching the leaves in [min, max] grown by margin (so a leaf that a
  // cast inside [min, max] touches only within rounding is still among them);
  // built on first use.
  void Begin(const btVector3& min, const btVector3& max, btScalar margin, std::uint32_t layers = 0xffffffffu) {
    mLayers = layers;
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
    mWaiting.clear();
  }

  bool Active() const { return mActive; }
  bool Valid() const { return mValid; }
  void Invalidate() {
    mValid = false;
    mWaiting.clear();
  }

  // Whether a segment's box lies inside the box given to Begin, cast on the region's layers only.
  bool Covers(const btVector3& min, const btVector3& max, std::uint32_t layerMask) const {
    return mActive && (layerMask & ~mLayers) == 0 && mInner.Mins().x() <= min.x() && mInner.Mins().y() <= min.y() && mInner.Mins().z() <= min.z() &&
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
    // Nothing may wait for a leaf node that is freed and reused.
    if (auto w = std::find(mWaiting.begin(), mWaiting.end(), leaf); w != mWaiting.end()) mWaiting.erase(w);
    auto it = std::find(mLeaves.begin(), mLeaves.end(), leaf);
    if (it == mLeaves.end()) return;
    const std::size_t i = static_cast<std::size_t>(it - mLeaves.begin());
    ForCells(i, [&](std::uint32_t& head) {
      for (std::uint32_t* link = &head; *link != END; link = &mPool[*link].Next)
        if (mPool[*link].Leaf == leaf) {
          const std::uint32_t gone = *link;
          *link = mPool[gone].Next;
          mPool[gone].Next = mFreeEntry;
          mFreeEntry = gone;
          break;
        }
    });
    mLeaves.erase(it);
    mRank.erase(mRank.begin() + static_cast<std::ptrdiff_t>(i));
    for (std::vector<float>& b : mBounds) b.erase(b.begin() + static_cast<std::ptrdiff_t>(i));
  }
  // A leaf put into the tree, moved, or given a layer (one already listed stays
  // as it is). It waits until a cast could meet it (see Settle).
  void Add(const btDbvtNode* leaf) {
    if (!mValid || !leaf || !OnLayers(leaf) || !Intersect(leaf->volume, mBox)) return;
    if (std::find(mWaiting.begin(), mWaiting.end(), leaf) == mWaiting.end()) mWaiting.push_back(leaf);
  }

  // Before a vertical cast through (x, z): puts back the waiting leaves whose
  // boxes reach that line (with room for rounding). The others cannot pass the
  // cast's own box test, listed or not.
  void Settle(const btDbvtBroadphase& broadphase, btScalar x, btScalar z) {
    for (std::size_t i = 0; i < mWaiting.size();) {
      const btDbvtNode* leaf = mWaiting[i];
      const btDbvtVolume& v = leaf->volume;
      if (v.Mins().x() - CELL_PAD <= x && x <= v.Maxs().x() + CELL_PAD && v.Mins().z() - CELL_PAD <= z &&
          z <= v.Maxs().z() + CELL_PAD) {
        mWaiting.erase(mWaiting.begin() + static_cast<std::ptrdiff_t>(i));
        Insert(broadphase, leaf);
      } else {
        ++i;
      }
    }
  }
  // Before any other cast: puts back every waiting leaf, in the order they came.
  void SettleAll(const btDbvtBroadphase& broadphase) {
    for (std::size_t i = 0; i < mWaiting.size(); ++i) Insert(broadphase, mWaiting[i]);
    mWaiting.clear();
  }
  // Leaves waiting to be put back (for tests).
  std::size_t Waiting() const { return mWaiting.size(); }

 private:
  // Lists a leaf where a walk of the tree as it is now would meet it.
  void Insert(const btDbvtBroadphase& broadphase, const btDbvtNode* leaf) {
    if (!mValid || !OnLayers(leaf) || !Intersect(leaf->volume, mBox)) return;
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
    if (at != mLeaves.end() && *at == leaf) return;  // listed already: it compares equal to itself only
    const std::size_t i = static_cast<std::size_t>(at - mLeaves.begin());
    double rank = 0.0, before = -1.0, after = 1.0;
    if (!mRank.empty()) {
      before = i > 0 ? mRank[i - 1] : mRank.front() - 2.0;
      after = i < mRank.size() ? mRank[i] : mRank.back() + 2.0;
      rank = before + (after - before) / 2.0;
    }
    if (!(before < rank && rank < after)) {  // no room left between the two: start over
      mValid = false;
      return;
    }
    mLeaves.insert(at, leaf);
    mRank.insert(mRank.begin() + static_cast<std::ptrdiff_t>(i), rank);
    for (int k = 0; k < 6; ++k)
      mBounds[k].insert(mBounds[k].begin() + static_cast<std::ptrdiff_t>(i), BoundOf(leaf, k));
    ForCells(i, [&](std::uint32_t& head) {
      // Indices, not pointers, into the pool: a new entry may move it.
      std::uint32_t prev = END, cur = head;
      while (cur != END && mPool[cur].Rank < rank) {
        prev = cur;
        cur = mPool[cur].Next;
      }
      const std::uint32_t e = NewEntry(rank, leaf, cur);
      if (prev == END)
        head = e;
      else
        mPool[prev].Next = e;
    });
  }

 public:
  // Cells list their leaves through entries of one pool, linked in walk order.
  static constexpr std::uint32_t END = 0xffffffffu;
  struct Entry {
    double Rank;
    const btDbvtNode* Leaf;
    std::uint32_t Next;
  };
  const std::vector<Entry>& Pool() const { return mPool; }
  // The first entries of the two lists whose leaves may meet the vertical line
  // through (x, z): its cell's and the wide leaves', each in walk order (merge
  // them by rank). False when the line is outside the cells.
  bool Column(btScalar x, btScalar z, std::uint32_t& cell, std::uint32_t& wide) const {
    const int cx = CellX(x), cz = CellZ(z);
    if (cx < 0 || cz < 0 || cx >= mCellsX || cz >= mCellsZ) return false;
    cell = mHeads[static_cast<std::size_t>(cz * mCellsX + cx)];
    wide = mWide;
    return true;
  }

  // The leaves whose boxes overlap [min, max] (a cast's segment, padded by the
  // caller), as indices into Leaves() in walk order. A cheap first sift: the
  // cast still tests each box exactly.
  const std::vector<std::uint32_t>& Overlapping(const btVector3& min, const btVector3& max) {
    const std::size_t n = mLeaves.size();
    // One byte per leaf, rounded up to whole words so the second pass can skip eight at a time.
    mIn.resize((n + 7) / 8 * 8);
    const float* lx = mBounds[0].data();
    const float* ly = mBounds[1].data();
    const float* lz = mBounds[2].data();
    const float* hx = mBounds[3].data();
    const float* hy = mBounds[4].data();
    const float* hz = mBounds[5].data();
    const float ax = min.x(), ay = min.y(), az = min.z(), bx = max.x(), by = max.y(), bz = max.z();
    std::uint8_t* in = mIn.data();
    // No branches and no data-dependent stores: the compiler keeps this in vector registers.
    for (std::size_t i = 0; i < n; ++i)
      in[i] = static_cast<std::uint8_t>((lx[i] <= bx) & (hx[i] >= ax) & (ly[i] <= by) & (hy[i] >= ay) &
                                        (lz[i] <= bz) & (hz[i] >= az));
    for (std::size_t i = n; i < mIn.size(); ++i) in[i] = 0;
    mHits.clear();
    for (std::size_t w = 0; w < mIn.size(); w += 8) {
      std::uint64_t word;
      std::memcpy(&word, in + w, sizeof word);
      if (word == 0) continue;
      for (std::size_t i = w; i < w + 8; ++i)
        if (in[i]) mHits.push_back(static_cast<std::uint32_t>(i));
    }
    return mHits;
  }

 private:
  bool OnLayers(const btDbvtNode* leaf) const {
    return (static_cast<std::uint32_t>(static_cast<const btBroadphaseProxy*>(leaf->data)->m_collisionFilterGroup) &
            mLayers) != 0;
  }
  static float BoundOf(const btDbvtNode* leaf, int k) {
    return k < 3 ? leaf->volume.Mins()[k] : leaf->volume.Maxs()[k - 3];
  }

  void Build(const btDbvtBroadphase& broadphase) {
    mWaiting.clear();
    mLeaves.clear();
    mRank.clear();
    for (std::vector<float>& b : mBounds) b.clear();
    // Cells of about CELL across, at most MAX_CELLS of them.
    const btVector3 size = mBox.Maxs() - mBox.Mins();
    btScalar cell = CELL;
    while ((size.x() / cell + 1) * (size.z() / cell + 1) > MAX_CELLS) cell *= 2;
    mCell = cell;
    mCellsX = static_cast<int>(size.x() / cell) + 1;
    mCellsZ = static_cast<int>(size.z() / cell) + 1;
    mHeads.assign(static_cast<std::size_t>(mCellsX * mCellsZ), END);
    mWide = END;
    mPool.clear();
    mFreeEntry = END;
    LeafCollector::ForEachLeaf(broadphase, mBox, mLayers, [this](const btDbvtNode* n) {
      mRank.push_back(static_cast<double>(mLeaves.size()));
      mLeaves.push_back(n);
      for (int k = 0; k < 6; ++k) mBounds[k].push_back(BoundOf(n, k));
    });
    // Last leaf first, each put in front: every list comes out in walk order.
    for (std::size_t i = mLeaves.size(); i-- > 0;)
      ForCells(i, [&](std::uint32_t& head) { head = NewEntry(mRank[i], mLeaves[i], head); });
    mValid = true;
  }

  static constexpr btScalar CELL = 0.5f;
  static constexpr btScalar MAX_CELLS = 4096;
  // A leaf is listed a little beyond its box, so a line on a cell's edge still meets it.
  static constexpr btScalar CELL_PAD = 0.05f;
  // Leaves over more cells than this (floors, long triggers) go on one list of their own.
  static constexpr int WIDE = 64;
  int CellX(btScalar x) const { return static_cast<int>(std::floor((x - mBox.Mins().x()) / mCell)); }
  int CellZ(btScalar z) const { return static_cast<int>(std::floor((z - mBox.Mins().z()) / mCell)); }
  // Calls f with every cell that leaf i's box (as copied when it was listed)
  // reaches, or with the wide list alone when that is more than WIDE cells.
  template <typename F>
  void ForCells(std::size_t i, F&& f) {
    const int x0 = std::max(CellX(mBounds[0][i] - CELL_PAD), 0), x1 = std::min(CellX(mBounds[3][i] + CELL_PAD), mCellsX - 1);
    const int z0 = std::max(CellZ(mBounds[2][i] - CELL_PAD), 0), z1 = std::min(CellZ(mBounds[5][i] + CELL_PAD), mCellsZ - 1);
    if (x1 < x0 || z1 < z0) return;
    if ((x1 - x0 + 1) * (z1 - z0 + 1) > WIDE) {
      f(mWide);
      return;
    }
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) f(mHeads[static_cast<std::size_t>(z * mCellsX + x)]);
  }

  std::uint32_t NewEntry(double rank, const btDbvtNode* leaf, std::uint32_t next) {
    if (mFreeEntry != END) {
      const std::uint32_t e = mFreeEntry;
      mFreeEntry = mPool[e].Next;
      mPool[e] = Entry{rank, leaf, next};
      return e;
    }
    mPool.push_back(Entry{rank, leaf, next});
    return static_cast<std::uint32_t>(mPool.size() - 1);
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
  std::uint32_t mLayers = 0xffffffffu;
  std::vector<const btDbvtNode*> mLeaves;
  std::vector<float> mBounds[6];
  std::vector<double> mRank;
  std::vector<std::uint32_t> mHeads;  // first entry of each cell's list
  std::uint32_t mWide = END;          // first entry of the wide leaves' list
  std::vector<Entry> mPool;
  std::uint32_t mFreeEntry = END;
  btScalar mCell = CELL;
  int mCellsX = 0;
  int mCellsZ = 0;
  std::vector<std::uint8_t> mIn;
  std::vector<std::uint32_t> mHits;
  std::vector<std::uint8_t> mPath;
  std::vector<std::uint8_t> mOtherPath;
  std::vector<const btDbvtNode*> mWaiting;  // changed leaves not put back yet, in the order they came
};

}  // namespace engine::detail
