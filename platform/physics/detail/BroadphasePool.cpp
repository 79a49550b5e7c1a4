// The broadphase tree's nodes and proxies in pages of their own.
//
// Bullet allocates every node of its tree on its own through its aligned
// allocator: 56 bytes at 16-byte alignment, so a node often straddles two cache
// lines, and the nodes of one tree lie scattered among everything else the
// heap holds. Every cast, every pair query and the tree's rebuild walk them.
// Here nodes come from pages that hold only nodes, one to a cache line. The
// proxies (one per volume in the world, made and freed as banknotes are
// printed and taken) come from pages of their own too, so a printed banknote
// takes nothing from the heap. Everything else goes to the heap exactly as
// Bullet's own default does (the same header before the block), so a block
// allocated before this allocator was installed (with Bullet's plain malloc
// underneath, as the game leaves it) is freed correctly.
#include "platform/physics/detail/BroadphasePool.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <LinearMath/btAlignedAllocator.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace engine::detail {
namespace {

std::size_t gHeapAllocations = 0;

// Blocks of one size: freed ones are handed out again first (a list threaded
// through them), then the newest page's unused ones in address order. A page's
// memory is only touched as its blocks are taken.
struct BlockPages {
  static constexpr std::size_t MAX_PAGES = 64;
  const std::size_t Block;  // bytes, a multiple of 64
  const std::size_t PerPage;
  void* Pages[MAX_PAGES] = {};
  std::size_t PageCount = 0;
  char* Unused = nullptr;  // in the newest page
  char* PageEnd = nullptr;
  void* Free = nullptr;

  BlockPages(std::size_t block, std::size_t perPage) : Block(block), PerPage(perPage) {}

  bool Owns(const void* p) const {
    const auto at = reinterpret_cast<std::uintptr_t>(p);
    for (std::size_t i = 0; i < PageCount; ++i) {
      const auto base = reinterpret_cast<std::uintptr_t>(Pages[i]);
      if (at >= base && at < base + PerPage * Block) return true;
    }
    return false;
  }
  void* Take() {
    if (Free) {
      void* block = Free;
      Free = *static_cast<void**>(block);
      return block;
    }
    if (Unused == PageEnd && !Grow()) return nullptr;
    void* block = Unused;
    Unused += Block;
    return block;
  }
  void Give(void* p) {
    *static_cast<void**>(p) = Free;
    Free = p;
  }
  bool Grow() {
    if (PageCount == MAX_PAGES) return false;
    void* page = std::aligned_alloc(64, PerPage * Block);
    if (!page) return false;
    ++gHeapAllocations;
    Pages[PageCount++] = page;
    Unused = static_cast<char*>(page);
    PageEnd = Unused + PerPage * Block;
    return true;
  }
};

constexpr std::size_t LinesFor(std::size_t bytes) { return (bytes + 63) / 64 * 64; }

// A page holds the tree of a level with room to spare (a level has some 2 300
// volumes, so some 4 600 nodes): 8 192 of each, 512 KiB of nodes and 1 MiB of
// proxies, of which only what is used is ever touched.
struct Pools {
  BlockPages Nodes{LinesFor(sizeof(btDbvtNode)), 8192};
  BlockPages Proxies{LinesFor(sizeof(btDbvtProxy)), 8192};
};

// Never destroyed: Bullet objects may be freed during static destruction.
Pools& ThePools() {
  static Pools* pools = new Pools();
  return *pools;
}

// Bullet's default: the real block's address kept just before the aligned one.
void* HeapAlignedLikeBullet(std::size_t size, int alignment) {
  const std::size_t align = alignment > 0 ? static_cast<std::size_t>(alignment) : sizeof(void*);
  char* real = static_cast<char*>(std::malloc(size + sizeof(void*) + (align - 1)));
  if (!real) return nullptr;
  ++gHeapAllocations;
  auto at = reinterpret_cast<std::uintptr_t>(real + sizeof(void*));
  at = (at + align - 1) & ~(static_cast<std::uintptr_t>(align) - 1);
  void* ret = reinterpret_cast<void*>(at);
  static_cast<void**>(ret)[-1] = real;
  return ret;
}

void* AllocateForBullet(std::size_t size, int alignment) {
  if (alignment <= 64) {
    Pools& pools = ThePools();
    void* block = nullptr;
    if (size == sizeof(btDbvtNode))
      block = pools.Nodes.Take();
    else if (size == sizeof(btDbvtProxy))
      block = pools.Proxies.Take();
    if (block) return block;
  }
  return HeapAlignedLikeBullet(size, alignment);
}

void FreeForBullet(void* p) {
  if (!p) return;
  Pools& pools = ThePools();
  if (pools.Nodes.Owns(p)) return pools.Nodes.Give(p);
  if (pools.Proxies.Owns(p)) return pools.Proxies.Give(p);
  std::free(static_cast<void**>(p)[-1]);
}

}  // namespace

std::size_t BulletHeapAllocations() { return gHeapAllocations; }

void UseBroadphasePool() {
  static const bool installed = [] {
    btAlignedAllocSetCustomAligned(AllocateForBullet, FreeForBullet);
    return true;
  }();
  (void)installed;
}

}  // namespace engine::detail
