#pragma once
// A pooled particle effect that returns itself to the pool once its effect has
// run: CloseTime (the effect's main duration) seconds of game time after spawn.
// The timer is a routine on the object itself, so despawning the object earlier
// ends it and a stale timer never despawns the object in a later life.
#include <vector>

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

  // True when the effect's nodes hold only particle effects and this object,
  // whose activation hooks Replay runs itself.
  bool CanReplay() const override { return mReplayable; }
  // Stops and clears the effect (and its timer) as deactivating it would, runs
  // OnDeSpawn, wakes it as activating it would, moves it to position (world)
  // and runs OnSpawn: a print replacing the running effect of the same banknote.
  void Replay(const glm::vec3& position) override;

  // Waits CloseTime seconds of scaled time, then goes back to the pool.
  engine::Routine DespawnParticle();

  // The effect on this node (or, failing that, the first one below it).
  engine::ParticleSystem* GetParticleSystem() const;

 protected:
  void StartDespawnTimer();

 private:
  // Plays (or stops) the effect and the ones below its node, in the order
  // ParticleSystem::Play(true) visits them.
  void PlayEffects(engine::ParticleSystem& ps);
  void StopEffects(engine::ParticleSystem& ps);

  mutable engine::ParticleSystem* mParticleSystem = nullptr;
  bool mReplayable = false;
  // A replayable effect's nodes hold nothing but effects and never change, so
  // the effects below its main one are listed once instead of being looked
  // for with a type check on every component, twice a print.
  std::vector<engine::ParticleSystem*> mChildSystems;
};
