#pragma once
// The double-press gate, a pick-up that switches the double-press booster on
// when the machine drives through it (and leaves the booster's offer pending).
// A level spawns it from the pool at its spawn point and keeps a reference to
// it; going back to the pool clears that reference, so the level never points
// at an object it no longer owns. Any start of the booster, by this gate or a
// purchase, sends the gate back to the pool: there is nothing left to give.
#include "core/pool/PoolObject.h"
#include "machine/IMachineInteractable.h"
#include "platform/core/Event.h"

class BoosterBase;
class Level;

class DoublePressGate : public PoolObject, public IMachineInteractable {
 public:
  // The level that spawned it; null while it rests in the pool.
  ::Level* Level = nullptr;

  // Listens to the booster's start.
  void OnSpawn() override;
  // Clears the level's reference (when it still points here), the back-link and
  // the booster link.
  void OnDeSpawn() override;
  // The machine drove through: the booster starts and its offer waits to be shown.
  void OnInteract() override;

 private:
  BoosterBase* Booster() const;
  void ReturnToPool();

  engine::Subscription mBoosterLink;
};
