#pragma once
// The double-press gate, a pick-up that switches the double-press booster on. A level spawns it from the pool at its
// spawn point and keeps a reference to it; going back to the pool clears that reference, so the level never points at
// an object it no longer owns. Its link to the booster and the touch come with the gates.
#include "core/pool/PoolObject.h"

class Level;

class DoublePressGate : public PoolObject {
 public:
  // The level that spawned it; null while it rests in the pool.
  ::Level* Level = nullptr;

  void OnSpawn() override {}
  // Clears the level's reference (when it still points here) and the back-link.
  void OnDeSpawn() override;
};
