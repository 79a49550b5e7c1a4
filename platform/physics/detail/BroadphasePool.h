#pragma once

#include <cstddef>

namespace engine::detail {

// Bullet's aligned allocations from now on: the broadphase tree's nodes and
// proxies from pages of their own (see the .cpp), the rest from the heap.
// Safe to call more than once; the first call installs it.
void UseBroadphasePool();

// Blocks Bullet has taken from the heap through its aligned allocator since
// the pool was installed (its other objects and the pool's pages; a node or
// proxy taken from the pool's free blocks is not one).
std::size_t BulletHeapAllocations();

}  // namespace engine::detail
