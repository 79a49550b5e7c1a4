/*
 * Pays the machine at most once per spawn, with mCollected and the volume's enabled state both
 * guarding that payment. The scale tweens run on the bundle's own node, so spawn, touch and
 * despawn each kill the node's tweens before setting a scale. The return to the pool hangs on a
 * subscription made in Initialize and held until OnDestroy, across many spawns.
 */
#include "level/CollectableMoney.h"

#include "core/Constants.h"
#include "core/GameManager.h"
#include "core/PoolManager.h"
#include "machine/Machine.h"
#include "platform/physics/Collider.h"
#include "platform/tween/TweenManager.h"
#include "runner/Player.h"
#include "save/PlayerManager.h"

void CollectableMoney::Initialize(GameManager* gameManager) {
  PoolObject::Initialize(gameManager);
  if (!Volume) Volume = GetNode()->GetComponent<engine::Collider>();
  // A repeated set-up would otherwise leave two handlers on the event.
  mSubscriptions.Clear();
  if (gameManager) mSubscriptions += gameManager->OnResetToMainMenu.Subscribe([this] { ReturnToPool(); });
}

void CollectableMoney::OnDestroy() { mSubscriptions.Clear(); }

void CollectableMoney::OnSpawn() {
  mCollected = false;
  if (Volume) Volume->SetEnabled(true);
  engine::Node* node = GetNode();
  engine::TweenManager& tm = engine::TweenManager::Of(node);
  tm.Kill(node);
  node->SetLocalScale(0.0f);
  tm.LocalScale(node, 1.0f, GROW_TIME);
}

void CollectableMoney::OnDeSpawn() {
  engine::Node* node = GetNode();
  engine::TweenManager::Of(node).Kill(node);
  node->SetLocalScale(1.0f);
}

void CollectableMoney::OnInteract() {
  // Two volumes of the machine may reach it in one step: only the first counts.
  if (!IsActive || mCollected) return;
  mCollected = true;
  if (Volume) Volume->SetEnabled(false);
  if (mGameManager && mGameManager->PlayerManager && mGameManager->PlayerManager->CurrentPlayer)
    if (Machine* machine = mGameManager->PlayerManager->CurrentPlayer->Machine)
      machine->UpdateTotalMoney(static_cast<float>(Constants::COLLECTABLE_MONEY_COIN_AMOUNT));
  engine::Node* node = GetNode();
  engine::TweenManager& tm = engine::TweenManager::Of(node);
  // A touch during the 0.15 s of growth finds that tween still running; it would fight the shrink.
  tm.Kill(node);
  node->SetLocalScale(1.0f);
  tm.LocalScale(node, 0.0f, SHRINK_TIME);
}

void CollectableMoney::ReturnToPool() {
  // The event also reaches bundles resting in the pool; IsActive keeps them from being returned
  // again.
  if (IsActive && mGameManager && mGameManager->PoolManager) mGameManager->PoolManager->DeSpawnItem(this);
}
