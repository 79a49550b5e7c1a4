#pragma once
// Pays the consolation reward of a failed level. A completed level pays
// nothing here: its reward is the level finished panel's.
#include "core/CustomBehaviour.h"
#include "platform/core/Event.h"

class RewardManager : public CustomBehaviour {
 public:
  void Initialize(GameManager* gameManager) override;
  // Constants::LEVEL_FAIL_REWARD coins to the player.
  void OnLevelFailed();

 private:
  // Dropped with the manager, which removes its handlers.
  engine::SubscriptionList mSubscriptions;
};
