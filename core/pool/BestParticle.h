#pragma once
// The effect of a new best mark at a milestone. It plays by itself when its node
// is activated and keeps the scale it was spawned with; only the timed despawn
// is started.
#include "core/pool/PoolParticleObject.h"

class BestParticle : public PoolParticleObject {
 public:
  void OnSpawn() override;
};
