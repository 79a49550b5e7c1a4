#pragma once
// The level-end track: one instance for the whole game, which the level manager
// makes at start-up and moves to the end of each level it activates. What is
// here is what the level manager relies on: set-up once, and a reset at every
// activation that puts the end multiplier back to 1. The steps, their gates,
// the multiplier rules and the high-score marker come with the track itself.
#include "core/CustomBehaviour.h"

class LevelEnd : public CustomBehaviour {
 public:
  // The step number whose multiplier is in force.
  int LastPassedStepNumber = 0;
  // The level's end multiplier, 1 until a step is reached.
  float Multiplier = 1.0f;

  void Initialize(GameManager* gameManager) override;
  // Back to the start of a level end: no step reached, multiplier 1.
  virtual void OnReset();
};
