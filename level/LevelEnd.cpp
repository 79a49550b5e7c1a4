#include "level/LevelEnd.h"

void LevelEnd::Initialize(GameManager* gameManager) {
  CustomBehaviour::Initialize(gameManager);
  OnReset();
}

void LevelEnd::OnReset() {
  LastPassedStepNumber = 0;
  Multiplier = 1.0f;
}
