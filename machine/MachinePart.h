#pragma once
// A trigger volume of the machine through which gates, the level-end track,
// milestones, pick-ups and trampolines learn that the machine has reached them.
// The main part also reacts to the level-end walls and to obstacles. A plain
// scene component: it finds the game manager in the scene when first needed.
#include "platform/core/Component.h"

class GameManager;
class Player;

class MachinePart : public engine::Component {
 public:
  bool MainPart = false;

  void OnTriggerEnter(engine::Collider& other) override;

 private:
  GameManager* FindGameManager();
  Player* FindPlayer();

  GameManager* mGameManager = nullptr;
};
