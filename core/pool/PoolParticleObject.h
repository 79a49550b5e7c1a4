#pragma once
// A pooled particle effect that returns itself to the pool once its effect has
// run: CloseTime (the effect's main duration) seconds of game time after spawn.
// The timer is a routine on the object itself, so despawning the object earlier
// ends it and a stale timer never despawns the object in a later life.
#include "core/pool/PoolObject.h"
#include "platform/core/Routine.h"

namespace engine {
class ParticleSystem;
}

class PoolParticleObject : public PoolObject {
 public:
  float CloseTime = 0.0f;
  // A second effect inside this one, set in the template (recoloured by the banknotes).
  engine::ParticleSystem* ChildParticle = nullptr;

  // Reads CloseTime from the effect's main duration.
  void Initialize(GameManager* gameManager) override;
  // Scale back to 1, start the timed despawn, play the effect with its children.
  void OnSpawn() override;
  // Stop the effect with its children, clearing the live particles.
  void OnDeSpawn() override;

  // Waits CloseTime seconds of scaled time, then goes back to the pool.
  engine::Routine DespawnParticle();

  // The effect on this node (or, failing that, the first one below it).
  engine::ParticleSystem* GetParticleSystem() const;

 protected:
  void StartDespawnTimer();

 private:
  mutable engine::ParticleSystem* mParticleSystem = nullptr;
};
