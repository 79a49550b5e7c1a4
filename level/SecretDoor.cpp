/*
 * Moves the gate's parts between a sunk and a raised place, both derived from the local positions
 * recorded in Initialize. Activate sinks them, SetCanInteract raises them and schedules the burst,
 * and Deactivate puts them back where the scene had them. Each of these first cancels the running
 * rises and the pending burst, so no old tween fights the new placement.
 */
#include "level/SecretDoor.h"

#include <glm/gtc/quaternion.hpp>

#include "core/GameManager.h"
#include "core/PoolManager.h"
#include "platform/core/Node.h"
#include "platform/tween/TweenManager.h"

void SecretDoor::Initialize(GameManager* gameManager) {
  // Recorded first: the gate's own set-up may already unlock a free gate.
  DefaultPositions.clear();
  mDefaultLocalPositions.clear();
  for (engine::Node* part : SecretParts) {
    // A null part still gets an entry, which keeps the indices of the lists in step with
    // SecretParts.
    DefaultPositions.push_back(part ? part->Position() : glm::vec3(0.0f));
    mDefaultLocalPositions.push_back(part ? part->LocalPosition() : glm::vec3(0.0f));
  }
  Door::Initialize(gameManager);
}

void SecretDoor::Activate() {
  Door::Activate();
  // A free gate unlocked during the reset keeps its parts up.
  if (mCanInteract) return;
  KillTweens();
  // Measured from the recorded place, not the current one, so repeated activations do not sink a
  // part deeper: local y 1 gives -1.75 each time.
  for (std::size_t i = 0; i < SecretParts.size() && i < mDefaultLocalPositions.size(); ++i)
    if (SecretParts[i]) SecretParts[i]->SetLocalPosition(mDefaultLocalPositions[i] - glm::vec3(0.0f, SINK_DEPTH, 0.0f));
}

void SecretDoor::Deactivate() {
  Door::Deactivate();
  KillTweens();
  for (std::size_t i = 0; i < SecretParts.size() && i < mDefaultLocalPositions.size(); ++i)
    if (SecretParts[i]) SecretParts[i]->SetLocalPosition(mDefaultLocalPositions[i]);
}

void SecretDoor::SetCanInteract() {
  Door::SetCanInteract();
  KillTweens();
  // Up by the sink depth, which is where the scene placed them.
  for (std::size_t i = 0; i < SecretParts.size() && i < mDefaultLocalPositions.size(); ++i) {
    engine::Node* part = SecretParts[i];
    if (!part) continue;
    mRiseTweens.push_back(engine::TweenManager::Of(part).LocalMoveY(part, mDefaultLocalPositions[i].y, RISE_TIME));
  }
  // The burst comes halfway through the 0.3 s rise. The call is kept in a handle so that
  // KillTweens can cancel it when the level is switched off first.
  mEffectDelay = engine::TweenManager::Of(GetNode()).DelayedCall(EFFECT_DELAY, [this] { SpawnUnlockEffect(); });
}

void SecretDoor::KillTweens() {
  for (engine::Tween& t : mRiseTweens)
    if (t.IsActive()) t.Kill();
  mRiseTweens.clear();
  if (mEffectDelay.IsActive()) mEffectDelay.Kill();
}

void SecretDoor::SpawnUnlockEffect() {
  PoolManager* pool = mGameManager ? mGameManager->PoolManager : nullptr;
  if (!pool) return;
  const engine::Template* prefab = nullptr;
  // The enum value doubles as the index into PoolPrefabs, hence the bounds check before reading
  // the entry.
  const auto index = static_cast<std::size_t>(ObjectTypes::SecretDoorUnlock);
  if (index < pool->PoolPrefabs.size() && pool->PoolPrefabs[index].Prefab)
    prefab = &pool->PoolPrefabs[index].Prefab;
  else if (UnlockEffectPrefab)
    prefab = &UnlockEffectPrefab;
  if (!prefab) return;
  engine::Node* node = GetNode();
  // The sideways offset follows the gate's own right axis, while the height is along world y.
  const glm::vec3 at = node->Position() + node->Right() * EFFECT_OFFSET.x + glm::vec3(0.0f, EFFECT_OFFSET.y, 0.0f);
  if (PoolObject* effect = pool->SpawnItem<PoolObject>(*prefab, at)) effect->GetNode()->SetEulerAngles(EFFECT_EULER);
}
