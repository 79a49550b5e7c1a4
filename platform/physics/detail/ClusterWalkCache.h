#pragma once
// The leaves found by a trigger pass's walk over a cluster's box, kept from one
// step to the next.
//
// Why: a gate being punched changes its 22 volumes every frame for half a
// second, and their joint box lies over the field, where the tree also holds
// the parked volumes of every banknote gone back to its pool (1 400 of the
// 1 700 leaves the walk reached, 3 500 nodes a step). The walk finds the same
// leaves step after step. A walk is kept per square of ground, over every
// layer, and for a cluster still there a step later over a box a little larger
// than its own; while the square's cluster fits inside that box, its leaves
// are the kept ones that pass the walk's own two tests (the layer bit against
// the cluster's layers, the leaf's box against the cluster's).
//
// What keeps it right: a kept list holds every volume whose leaf reaches into
// its box and has a layer, and may hold others. A leaf's box or layer changes
// only through the broadphase (a proxy made or given a new box) or a layer
// being set, and each such change is reported here: a leaf that now reaches
// into a kept box with a layer joins that list. Parking a volume takes its
// layer bit away, which the use-time test sees. The tree's rebuild moves no
// leaf box. Taking a proxy out of the world drops every list.
//
// The order of the leaves found differs from a walk's; the trigger pass sorts
// its candidates (or only collects pairs), so what it finds does not depend on
// that order.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/physics/detail/LeafCollector.h"
#include "platform/physics/detail/SlotInfo.h"

namespace engine::detail {

class ClusterWalkCache {
 public:
  static constexpr int ENTRIES = 8;
  // A kept walk not used for this many steps is let go (it costs every change a test).
  static constexpr std::uint32_t KEEP_STEPS = 2;

  ClusterWalkCache() {
    for (Entry& e : mEntries) e.Proxies.reserve(1024);
    mMarks.reserve(4096);
    mScratch.reserve(2048);
  }
  // Room for this many volume slots, so that a new slot does not allocate here.
  void Reserve(std::size_t slots) { mMarks.reserve(slots); }

  // The leaves a walk over [min, max] on the layers of mask would find, into
  // out (in no particular order). key names the cluster's square of ground.
  void Collect(btDbvtBroadphase& broadphase, std::uint64_t key, const btVector3& min, const btVector3& max,
               std::uint32_t mask, std::uint32_t step, std::vector<btBroadphaseProxy*>& out) {
    out.clear();
    const ATTRIBUTE_ALIGNED16(btDbvtVolume) volume = btDbvtVolume::FromMM(min, max);
    Entry* use = nullptr;
    for (Entry& e : mEntries)
      if (e.Valid && e.Key == key) {
        use = &e;
        break;
      }
    if (!use || !use->Box.Contain(volume)) {
      // A cluster met for the first time (a stamp's printed banknotes) may not
      // come back: its walk is the plain one. One that outgrew its kept box
      // gets room to move on.
      const bool grows = use && step - use->LastUsed <= 1;
      if (!use) use = Victim();
      Walk(broadphase, *use, key, min, max, grows);
    }
    use->LastUsed = step;
    for (btBroadphaseProxy* proxy : use->Proxies) {
      const btDbvtNode* leaf = static_cast<const btDbvtProxy*>(proxy)->leaf;
      if ((static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & mask) && leaf && LeafCollector::Overlaps(leaf->volume, volume))
        out.push_back(proxy);
    }
  }

  // Kept walks unused for a while are let go, once a step.
  void Expire(std::uint32_t step) {
    for (int i = 0; i < ENTRIES; ++i)
      if (mEntries[static_cast<std::size_t>(i)].Valid && step - mEntries[static_cast<std::size_t>(i)].LastUsed > KEEP_STEPS)
        Drop(i);
  }

  // --- told by the broadphase and the world ---
  // A proxy was made, got a new box or a new layer.
  void Note(const btBroadphaseProxy* proxy) {
    if (mLive == 0 || !proxy) return;
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!object || object->getUserIndex() != SLOT_TAG) return;  // only volume slots are candidates
    const btDbvtNode* leaf = static_cast<const btDbvtProxy*>(proxy)->leaf;
    if (!leaf) return;
    const auto group = static_cast<std::uint32_t>(proxy->m_collisionFilterGroup);
    if (group == 0) return;
    const auto slot = static_cast<std::size_t>(object->getUserIndex2());
    // Only the kept walks (one bit each in mValid).
    for (unsigned valid = mValid; valid != 0; valid &= valid - 1) {
      const int i = __builtin_ctz(valid);
      Entry& e = mEntries[static_cast<std::size_t>(i)];
      if (!LeafCollector::Overlaps(leaf->volume, e.Box)) continue;
      if (slot >= mMarks.size()) mMarks.resize(slot + 1, 0);
      const auto bit = static_cast<std::uint8_t>(1u << i);
      if (mMarks[slot] & bit) continue;
      mMarks[slot] |= bit;
      e.Proxies.push_back(const_cast<btBroadphaseProxy*>(proxy));
    }
  }
  // A proxy leaves the world: no list may keep it.
  void Forget() {
    for (int i = 0; i < ENTRIES; ++i)
      if (mEntries[static_cast<std::size_t>(i)].Valid) Drop(i);
  }

 private:
  struct Entry {
    bool Valid = false;
    std::uint64_t Key = 0;
    std::uint32_t LastUsed = 0;
    btDbvtVolume Box;
    std::vector<btBroadphaseProxy*> Proxies;
  };

  Entry* Victim() {
    Entry* best = nullptr;
    for (Entry& e : mEntries) {
      if (!e.Valid) {
        if (!best || best->Valid) best = &e;
      } else if (!best || (best->Valid && e.LastUsed < best->LastUsed)) {
        best = &e;
      }
    }
    return best;
  }

  void Walk(btDbvtBroadphase& broadphase, Entry& e, std::uint64_t key, const btVector3& min, const btVector3& max,
            bool roomy) {
    const int i = static_cast<int>(&e - mEntries.data());
    if (e.Valid) Drop(i);
    // Room for the cluster to move or swell a little (a gate's pop, the collector
    // driving on) before it leaves the box.
    const btVector3 pad =
        roomy ? (max - min) * btScalar(0.125) + btVector3(0.25f, 0.25f, 0.25f) : btVector3(0.0f, 0.0f, 0.0f);
    // On every layer: a stamp's printed banknotes join a gate's cluster with
    // layers of their own. The leaves this lists on top are few; the parked
    // ones, the most, have no layer.
    LeafCollector::Collect(broadphase, min - pad, max + pad, mScratch, ~std::uint32_t{0});
    const auto bit = static_cast<std::uint8_t>(1u << i);
    for (btBroadphaseProxy* proxy : mScratch) {
      const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      if (object->getUserIndex() != SLOT_TAG) continue;
      const auto slot = static_cast<std::size_t>(object->getUserIndex2());
      if (slot >= mMarks.size()) mMarks.resize(slot + 1, 0);
      mMarks[slot] |= bit;
      e.Proxies.push_back(proxy);
    }
    e.Valid = true;
    e.Key = key;
    e.Box = btDbvtVolume::FromMM(min - pad, max + pad);
    ++mLive;
    mValid |= 1u << i;
  }

  void Drop(int i) {
    Entry& e = mEntries[static_cast<std::size_t>(i)];
    const auto keep = static_cast<std::uint8_t>(~(1u << i));
    for (btBroadphaseProxy* proxy : e.Proxies) {
      const auto slot =
          static_cast<std::size_t>(static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex2());
      mMarks[slot] &= keep;
    }
    e.Proxies.clear();
    e.Valid = false;
    --mLive;
    mValid &= ~(1u << i);
  }

  std::array<Entry, ENTRIES> mEntries;
  std::vector<std::uint8_t> mMarks;  // per volume slot, the lists that hold it (one bit each)
  std::vector<btBroadphaseProxy*> mScratch;
  int mLive = 0;
  unsigned mValid = 0;  // bit i: mEntries[i] is a kept walk
};

}  // namespace engine::detail
