/*
 * Ties the pooled gate to the double-press booster. Driving through only asks the booster to
 * start; the booster's OnActive event, heard through mBoosterLink, is what sends the gate back to
 * the pool.
 */
#include "level/DoublePressGate.h"

#include "core/GameManager.h"
#include "core/PoolManager.h"
#include "level/Level.h"
#include "progression/BoosterBase.h"
#include "progression/BoosterManager.h"

BoosterBase* DoublePressGate::Booster() const {
  BoosterManager* boosters = mGameManager ? mGameManager->BoosterManager : nullptr;
  return boosters ? boosters->GetBooster(BoosterTypes::DoublePress) : nullptr;
}

void DoublePressGate::OnSpawn() {
  mBoosterLink.Unsubscribe();
  if (BoosterBase* booster = Booster()) mBoosterLink = booster->OnActive.Subscribe([this](float) { ReturnToPool(); });
}

void DoublePressGate::OnDeSpawn() {
  mBoosterLink.Unsubscribe();
  // The level's entry is cleared only while it still points here, so a gate that has replaced this
  // one keeps its place.
  if (Level && Level->DoublePressGate == this) Level->DoublePressGate = nullptr;
  Level = nullptr;
}

void DoublePressGate::OnInteract() {
  // Several machine parts may report the same drive-through; once back in the pool the gate is gone.
  if (!IsActive) return;
  if (BoosterBase* booster = Booster()) booster->TryAndActivateOfferToShow();
}

// Without a pool OnDeSpawn runs directly, so the links are cut either way.
void DoublePressGate::ReturnToPool() {
  if (PoolManager* pool = mGameManager ? mGameManager->PoolManager : nullptr)
    pool->DeSpawnItem(this);
  else
    OnDeSpawn();
}
