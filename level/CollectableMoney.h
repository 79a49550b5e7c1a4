#pragma once
// The money bundle a broken level-end gate drops. Touching it adds a fixed sum
// to the machine's money and shrinks it away; the shrunk bundle stays where it
// was, inert, until the game returns to the main menu, when every bundle goes
// back to the pool at once.
#include "core/pool/PoolObject.h"
#include "machine/IMachineInteractable.h"
#include "platform/core/Event.h"

namespace engine {
class Collider;
}

class CollectableMoney : public PoolObject, public IMachineInteractable {
 public:
  static constexpr float GROW_TIME = 0.15f;
  static constexpr float SHRINK_TIME = 0.15f;

  // The bundle's trigger volume (layer COLLECTABLE_MONEY); found on the node when not set.
  engine::Collider* Volume = nullptr;

  // Subscribes the return to the pool to the way back to the main menu.
  void Initialize(GameManager* gameManager) override;
  void OnDestroy() override;
  // Volume on, grows from nothing.
  void OnSpawn() override;
  void OnDeSpawn() override;
  // Adds the bundle's sum to the machine once: the volume is off after the first touch.
  void OnInteract() override;

  // Taken, shrinking or shrunk, waiting for the main menu.
  bool IsCollected() const { return mCollected; }

 private:
  void ReturnToPool();

  bool mCollected = false;
  engine::SubscriptionList mSubscriptions;
};
