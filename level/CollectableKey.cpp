/*
 * Spins a pooled key while it is out and turns a touch into a collected key, a burst and a return
 * to the pool. Despawning ends the spin and unlinks the key from its level.
 */
#include "level/CollectableKey.h"

#include "core/GameManager.h"
#include "core/PoolManager.h"
#include "core/pool/CollectParticleObject.h"
#include "level/Level.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/tween/TweenManager.h"
#include "save/PlayerManager.h"

void CollectableKey::OnSpawn() {
  engine::Node* spinner = Spinner();
  mTween.Kill();
  // A full turn ends in the pose it began with, so each linear restart joins without a jump.
  mTween = engine::TweenManager::Of(spinner)
               .LocalRotate(spinner, {0.0f, 360.0f, 0.0f}, SPIN_TIME, engine::RotateMode::LocalAxisAdd)
               .SetEase(engine::Ease::Linear)
               .SetLoops(-1, engine::LoopType::Restart);
}

void CollectableKey::OnDeSpawn() {
  mTween.Kill();
  mTween.Reset();
  // Clears the level's pointer only if it still names this key, leaving any replacement alone.
  if (Level && Level->CollectableKey == this) Level->CollectableKey = nullptr;
  Level = nullptr;
}

void CollectableKey::OnInteract() {
  // A key already back in the pool must not be counted again.
  if (!IsActive) return;
  GameManager* gm = mGameManager;
  if (gm && gm->PlayerManager) gm->PlayerManager->KeyCollected();
  if (gm && gm->PoolManager) {
    const glm::vec3 at = GetNode()->Position() + glm::vec3(0.0f, EFFECT_HEIGHT, 0.0f);
    if (auto* effect = gm->PoolManager->SpawnItem<CollectParticleObject>(ObjectTypes::CollectParticleObject, at)) {
      effect->SetMesh(Mesh, Material);
      // The burst's own OnSpawn does not play it, so it starts here, once the mesh is set.
      if (engine::ParticleSystem* ps = effect->GetParticleSystem()) ps->Play();
    }
    gm->PoolManager->DeSpawnItem(this);
  }
}
