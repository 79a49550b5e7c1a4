#pragma once
// Base of every object the PoolManager hands out. IsActive is true while the
// object is out of the pool and false while it rests there; an object placed in
// the scene rather than spawned keeps false, so a despawn request for it is
// ignored.
#include "core/CustomBehaviour.h"

class PoolObject : public CustomBehaviour {
 public:
  bool IsActive = false;

  // Called by the pool after the object is placed, parented and initialised.
  virtual void OnSpawn() = 0;
  // Called by the pool after the object's node is deactivated and unparented.
  virtual void OnDeSpawn() = 0;

  // Whether Replay gives exactly what going back to the pool and straight out
  // again under the same parent gives (PoolManager::RespawnItem). Most classes
  // cannot tell, so the default is no.
  virtual bool CanReplay() const { return false; }
  // That round trip without leaving the parent; only called when CanReplay.
  virtual void Replay(const glm::vec3& /*position*/) {}
};
