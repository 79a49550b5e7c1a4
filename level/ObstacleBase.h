#pragma once
// Base of the obstacles that animate on their own once a run starts (the saw).
// They are level furniture like the knife: the level finds them below its node,
// initialises each once and switches them on and off with the level, so a saw
// on a level that is not being played never spins and its volume is back for
// the next play. Every hook does nothing here.
#include "level/IInteractable.h"
#include "level/Interactable.h"
#include "platform/core/Event.h"

class ObstacleBase : public Interactable, public IInteractable {
 public:
  // Subscribes OnStartGame to the game-wide start of a run.
  void Initialize(GameManager* gameManager) override;
  void OnDestroy() override;

  void Activate() override {}
  void Deactivate() override {}
  void Interacted() override {}
  virtual void PlayObstacleAnimation() {}
  virtual void OnStartGame() {}

 private:
  engine::SubscriptionList mSubscriptions;
};
