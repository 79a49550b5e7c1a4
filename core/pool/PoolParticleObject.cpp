#include "core/pool/PoolParticleObject.h"

#include <spdlog/spdlog.h>

#include "core/GameManager.h"
#include "core/PoolManager.h"
#include "platform/particles/ParticleSystem.h"

engine::ParticleSystem* PoolParticleObject::GetParticleSystem() const {
  // Self first, then the children, inactive ones included (a resting effect is inactive).
  return CachedInChildren(mParticleSystem);
}

void PoolParticleObject::Initialize(GameManager* gameManager) {
  PoolObject::Initialize(gameManager);
  if (engine::ParticleSystem* ps = GetParticleSystem()) {
    CloseTime = ps->Duration;
    ps->ReserveParticles(true);
  } else
    spdlog::warn("PoolParticleObject : {} has no particle effect", GetNode()->Name());
}

void PoolParticleObject::OnSpawn() {
  GetNode()->SetLocalScale(1.0f);
  StartDespawnTimer();
  if (engine::ParticleSystem* ps = GetParticleSystem()) ps->Play(true);
}

void PoolParticleObject::OnDeSpawn() {
  if (engine::ParticleSystem* ps = GetParticleSystem()) ps->Stop(true, true);
}

void PoolParticleObject::StartDespawnTimer() { StartRoutine(DespawnParticle()); }

engine::Routine PoolParticleObject::DespawnParticle() {
  co_await engine::WaitForSeconds(CloseTime);
  if (mGameManager && mGameManager->PoolManager) mGameManager->PoolManager->DeSpawnItem(this);
}
