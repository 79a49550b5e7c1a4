// Counts heap allocations (C++ new and Bullet's allocator) while a level-sized
// field runs, to hold the "nothing allocated per frame" promise.
#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <LinearMath/btAlignedAllocator.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "PhysicsFixture.h"
#include "platform/physics/detail/BroadphasePool.h"

namespace {
std::atomic<long> gAllocations{0};
std::atomic<bool> gCounting{false};
std::atomic<bool> gCountingNewOnly{false};  // Bullet's own allocations left out

void* CountedMalloc(std::size_t size) {
  if (gCounting.load(std::memory_order_relaxed) && !gCountingNewOnly.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size);
}
void CountedFree(void* p) { std::free(p); }

// Bullet's default allocator is plain malloc/free, so switching at any time is safe.
// (Its aligned allocations go to the broadphase pool, which counts its own.)
const bool gBulletHooked = (btAlignedAllocSetCustom(CountedMalloc, CountedFree), true);
}  // namespace

// These replace the global operators with malloc-backed ones; GCC sees free() on
// the result of new and warns, which is exactly what is intended here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

using namespace engine;
using physics_test::PhysicsTest;

namespace {

class AllocationTest : public PhysicsTest {
 protected:
  static constexpr int MONEY = 31, SLOT = 28, COLLECTOR = 29;
  std::vector<Node*> mNotes;
  std::vector<Node*> mParts;
  Node* mMachine = nullptr;

  // Volumes without a recording component: the recorder itself would allocate.
  Node* Plain(const glm::vec3& position, const glm::vec3& size, bool trigger, int layer) {
    Node* n = mScene.CreateNode("Plain");
    n->SetPosition(position);
    n->SetLayer(layer);
    AddBox(n, size, trigger);
    return n;
  }
  void BuildField(int rows, int columns) {
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c)
        mNotes.push_back(Plain({-4.025f + 1.15f * static_cast<float>(c), 0.025f, 0.5f * static_cast<float>(r)},
                               {1.15f, 0.05f, 0.5f}, true, MONEY));
    mMachine = mScene.CreateNode("Machine");
    mMachine->AddComponent<RigidBody>()->SetIsKinematic(true);
    for (int i = 0; i < 40; ++i) {
      Node* part = mScene.CreateNode("Part", mMachine);
      part->SetLayer(i == 0 ? COLLECTOR : SLOT);
      part->SetLocalPosition({-2.3f + 1.15f * static_cast<float>(i % 5), 0.3f, 0.5f * static_cast<float>(i / 5)});
      part->AddComponent<BoxCollider>()->SetIsTrigger(true);
      mParts.push_back(part);
    }
  }
  // One frame of play: the machine moves, a few notes go back to the pool and come
  // out again somewhere else, the slots look down.
  void Frame(int frame, std::vector<RaycastHit>& hits) {
    mMachine->Translate({0, 0, 0.1f});
    Node* note = mNotes[static_cast<std::size_t>(frame * 7) % mNotes.size()];
    note->SetActive(false);
    note->SetPosition(note->Position() + glm::vec3(0, 0, 0.5f));
    note->SetActive(true);
    for (int i = 0; i < 24; ++i)
      mWorld.RaycastAll(mParts[static_cast<std::size_t>(i)]->Position() + glm::vec3(0, 10, 0), {0, -1, 0},
                        std::numeric_limits<float>::infinity(), 1u << MONEY, hits);
    Tick();
  }
};

TEST_F(AllocationTest, SteadyFramesAllocateNothing) {
  ASSERT_TRUE(gBulletHooked);
  BuildField(60, 8);
  std::vector<RaycastHit> hits;
  hits.reserve(16);
  for (int f = 0; f < 120; ++f) Frame(f, hits);  // pools and buffers grow here
  const std::size_t bulletBefore = engine::detail::BulletHeapAllocations();
  gAllocations = 0;
  gCounting = true;
  for (int f = 120; f < 240; ++f) Frame(f, hits);
  gCounting = false;
  EXPECT_EQ(gAllocations.load(), 0);
  EXPECT_EQ(engine::detail::BulletHeapAllocations(), bulletBefore);  // Bullet's aligned allocations
  EXPECT_GT(mWorld.LastStepStats().RetestedVolumes, 40u);  // the frames did real work
}

TEST_F(AllocationTest, SteadyFramesWithASimulatedBodyAllocateNothing) {
  BuildField(20, 8);
  Plain({0, -0.5f, 0}, {20, 1, 20}, false, 0);
  Node* crate = Plain({0, 2, 3}, {1, 1, 1}, false, 0);
  crate->AddComponent<RigidBody>();
  std::vector<RaycastHit> hits;
  hits.reserve(16);
  for (int f = 0; f < 120; ++f) Frame(f, hits);
  const std::size_t bulletBefore = engine::detail::BulletHeapAllocations();
  gAllocations = 0;
  gCounting = true;
  for (int f = 120; f < 240; ++f) {
    crate->GetComponent<RigidBody>()->AddImpulse({0, 0.2f, 0});  // keep it hopping, awake
    Frame(f, hits);
  }
  gCounting = false;
  EXPECT_EQ(gAllocations.load(), 0);
  EXPECT_EQ(engine::detail::BulletHeapAllocations(), bulletBefore);  // Bullet's aligned allocations
  EXPECT_EQ(mWorld.LastStepStats().SimulatedBodies, 1u);
}

// A machine that grows by 60 colliders on its body (its width parts come on)
// and then passes over a gate's pay area, which comes to overlap more than
// twice the usual room of a list: the body's collider list and the area's
// overlap list had their room when they were made.
TEST_F(AllocationTest, AGrowingMachineOverAWideAreaAllocatesNothing) {
  BuildField(20, 8);
  Node* area = Plain({0, 0.1f, 16}, {7, 0.2f, 4}, true, 27);
  std::vector<Node*> grown;
  for (int i = 0; i < 60; ++i) {
    Node* part = mScene.CreateNode("Width", mMachine);
    part->SetActive(false);
    part->SetLayer(SLOT);
    part->SetLocalPosition({-2.3f + 1.15f * static_cast<float>(i % 5), 0.3f, 4.0f + 0.5f * static_cast<float>(i / 5)});
    part->AddComponent<BoxCollider>()->SetIsTrigger(true);
    grown.push_back(part);
  }
  mWorld.ReserveVolumes(grown.size(), 0);  // as the pools do at load
  std::vector<RaycastHit> hits;
  hits.reserve(16);
  for (int f = 0; f < 30; ++f) Frame(f, hits);
  const Collider& areaVolume = *area->GetComponent<BoxCollider>();
  std::size_t mostOverlapped = 0;
  gAllocations = 0;
  gCountingNewOnly = true;  // Bullet's own object list and tree nodes aside
  gCounting = true;
  for (Node* part : grown) part->SetActive(true);
  for (int f = 30; f < 150; ++f) {
    Frame(f, hits);
    std::size_t under = 0;
    for (Node* part : mParts) under += mWorld.AreOverlapping(areaVolume, *part->GetComponent<BoxCollider>());
    for (Node* part : grown) under += mWorld.AreOverlapping(areaVolume, *part->GetComponent<BoxCollider>());
    mostOverlapped = std::max(mostOverlapped, under);
  }
  gCounting = false;
  gCountingNewOnly = false;
  EXPECT_EQ(gAllocations.load(), 0);
  EXPECT_GT(mostOverlapped, 32u);
}

// A pool's resting copies: volumes made while their node is off, whose memory
// the world makes ahead. Coming into the world then takes spares, not the heap
// (Bullet's own lists aside), and they get the slots they would have had.
TEST_F(AllocationTest, ReservedVolumesComeInWithoutAllocating) {
  Plain({0, -1, 0}, {4, 1, 4}, false, 0);
  std::vector<Node*> copies;
  for (int i = 0; i < 40; ++i) {
    Node* n = mScene.CreateNode("Copy");
    n->SetActive(false);
    n->SetPosition({2.0f * static_cast<float>(i), 0, 0});
    AddBox(n, {1, 1, 1}, true);
    copies.push_back(n);
  }
  mWorld.ReserveVolumes(copies.size(), 0);
  Tick();
  gAllocations = 0;
  gCountingNewOnly = true;
  gCounting = true;
  for (Node* n : copies) n->SetActive(true);
  gCounting = false;
  gCountingNewOnly = false;
  EXPECT_EQ(gAllocations.load(), 0);
  Node* probe = Plain({80, 0, 0}, {1, 1, 1}, true, 0);
  std::vector<Collider*> found;
  EXPECT_EQ(mWorld.OverlapBox({40, 0, 0}, {41, 0.4f, 0.4f}, glm::quat(1, 0, 0, 0), PhysicsWorld::ALL_LAYERS, found),
            41u);
  // Slots in the order they came, as without a reservation: the first copy
  // has the lowest after the floor.
  EXPECT_EQ(found.front()->GetNode(), copies.front());
  EXPECT_EQ(found.back()->GetNode(), probe);
}

}  // namespace

// The broadphase tree's nodes come one to a cache line from pages of their own,
// and a freed node's block is the next one handed out; other aligned blocks
// still come from the heap at the alignment asked for.
TEST_F(AllocationTest, TreeNodesTakeACacheLineEachFromTheirOwnPages) {
  Tick();  // the world is made, so the pool is in place
  void* a = btAlignedAlloc(sizeof(btDbvtNode), 16);
  void* b = btAlignedAlloc(sizeof(btDbvtNode), 16);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a) % 64, 0u);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b) % 64, 0u);
  const std::size_t heap = detail::BulletHeapAllocations();
  btAlignedFree(a);
  void* again = btAlignedAlloc(sizeof(btDbvtNode), 16);
  EXPECT_EQ(again, a);
  EXPECT_EQ(detail::BulletHeapAllocations(), heap);
  void* other = btAlignedAlloc(100, 16);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(other) % 16, 0u);
  EXPECT_EQ(detail::BulletHeapAllocations(), heap + 1);
  std::memset(other, 0xab, 100);  // all of it is ours
  btAlignedFree(other);
  btAlignedFree(again);
  btAlignedFree(b);
}
