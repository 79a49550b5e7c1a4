#pragma once
#include <vector>

#include "core/CustomBehaviour.h"
#include "core/enums/GameMechanics.h"

class CountdownController;
class GameMechanic;

// The run's input mechanic and whether a start countdown is used; set in the scene.
class GameOptions : public CustomBehaviour {
 public:
  GameMechanics GameMechanic = GameMechanics::Swipe;
  // One component per mechanic, indexed by the GameMechanics value.
  std::vector<::GameMechanic*> Mechanics;
  bool UseCountdown = false;
  ::CountdownController* CountdownController = nullptr;
  bool UseIncremental = true;
  bool UseMerge = false;
  bool UseLevelProgressionBar = true;
  bool ShowIncrementalInGame = false;

  void Initialize(GameManager* gameManager) override;
  bool CanUseTap() const { return GameMechanic == GameMechanics::Tap; }

 private:
  void InitializeCustomOptions();
};
