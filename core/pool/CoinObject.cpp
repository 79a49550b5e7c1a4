/*
 * Runs a pooled label's short life as one tween sequence. Spawning finds the label and starts the
 * sequence, whose completion asks the PoolManager to take the object back. OnDeSpawn then drops
 * the sequence and hides the node.
 */
#include "core/pool/CoinObject.h"

#include "core/GameManager.h"
#include "core/PoolManager.h"
#include "platform/render/WorldText.h"
#include "platform/tween/TweenManager.h"

void CoinObject::Initialize(GameManager* gameManager) {
  PoolObject::Initialize(gameManager);
  FindText();
}

void CoinObject::FindText() {
  if (!Text) Text = GetNode()->GetComponentInChildren<engine::WorldText>(true);
}

void CoinObject::OnSpawn() {
  FindText();
  engine::Node* node = GetNode();
  node->SetLocalScale(0.0f);
  node->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  PlayCoinAnimation();
}

void CoinObject::PlayCoinAnimation() {
  engine::Node* node = GetNode();
  engine::TweenManager& tm = engine::TweenManager::Of(node);
  mAnimation.Kill();
  node->SetLocalScale(START_SCALE);
  // The target is fixed once from the placed position, so the node must be positioned before
  // OnSpawn.
  const glm::vec3 raised = node->LocalPosition() + glm::vec3(0.0f, RISE_HEIGHT, 0.0f);
  mAnimation = tm.CreateSequence();
  // Join runs the rise beside the pop, so the scale stops at 0.25 s and the move at 0.5 s. The
  // hold moves to the point already reached, lasting until 0.8 s, and the shrink ends at 0.9 s.
  mAnimation.Append(tm.LocalScale(node, POP_SCALE, POP_DURATION).SetEase(engine::Ease::Linear))
      .Join(tm.LocalMove(node, raised, RISE_DURATION).SetEase(engine::Ease::Linear))
      .Append(tm.LocalMove(node, raised, HOLD_DURATION))
      .Append(tm.LocalScale(node, 0.0f, SHRINK_DURATION).SetEase(engine::Ease::Linear))
      .SetTarget(this)
      .OnComplete([this] {
        if (mGameManager && mGameManager->PoolManager) mGameManager->PoolManager->DeSpawnItem(this);
      });
}

void CoinObject::OnDeSpawn() {
  mAnimation.Kill();
  mAnimation.Reset();
  GetNode()->SetActive(false);
  GetNode()->SetLocalScale(0.0f);
}
