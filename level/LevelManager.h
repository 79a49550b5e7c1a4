#pragma once
#include "core/CustomBehaviour.h"
#include "platform/core/Event.h"

class LevelManager : public CustomBehaviour {
 public:
  // The level number being played: copied from the saved level number each
  // time a level is activated, so after a completion it still names the level
  // just completed until the next activation.
  int CurrentLevelNumber = 1;

  void Initialize(GameManager* gameManager) override;

 private:
  void ActivateLevel();

  engine::SubscriptionList mSubscriptions;
};
