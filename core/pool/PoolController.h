#pragma once
// The resting objects of one pooled class: a last-in, first-out stack, so the
// object handed out next is the one returned last (still warm in every cache).
#include <cstddef>
#include <vector>

#include "platform/core/Template.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine
class PoolObject;

class PoolController {
 public:
  // size: initial capacity of the stack, so start-up copies fit without regrowing.
  explicit PoolController(int size);

  // Pops the most recently returned object and activates it, or, when the pool is
  // empty, makes a new copy of prefab. Either way the object comes out with
  // IsActive set. Returns null only when the copy carries no PoolObject.
  PoolObject* Spawn(const engine::Template& prefab, engine::Scene& scene);
  // Returns an object that is out: clears IsActive, stacks it, deactivates its
  // node, moves it to the scene root keeping its world position, then OnDeSpawn.
  // An object already in the pool is left alone.
  void DeSpawn(PoolObject* poolObject);

  // The object the next Spawn hands out, or null when a new copy would be made.
  PoolObject* Peek() const { return mDeactivePoolObjects.empty() ? nullptr : mDeactivePoolObjects.back(); }
  std::size_t Count() const { return mDeactivePoolObjects.size(); }
  std::size_t Capacity() const { return mDeactivePoolObjects.capacity(); }

  // A fresh copy of prefab at the world origin with no rotation (null for an empty template).
  static engine::Node* CreateCopy(const engine::Template& prefab, engine::Scene& scene);

 private:
  bool AddToDeactiveList(PoolObject* poolObject);

  std::vector<PoolObject*> mDeactivePoolObjects;
};
