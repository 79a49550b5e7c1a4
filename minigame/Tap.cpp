/*
 * Runs the shared mechanic set-up and ends it with the mechanic deactivated.
 */
#include "minigame/Tap.h"

void Tap::Initialize(GameOptions* gameOptions) {
  GameMechanic::Initialize(gameOptions);
  InitializeCustomOptions();
}

void Tap::InitializeCustomOptions() {
  GameMechanic::InitializeCustomOptions();
  Deactivate();
}
