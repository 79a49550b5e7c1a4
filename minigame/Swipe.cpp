/*
 * Runs the shared mechanic set-up, then leaves the mechanic deactivated.
 */
#include "minigame/Swipe.h"

void Swipe::Initialize(GameOptions* gameOptions) {
  GameMechanic::Initialize(gameOptions);
  InitializeCustomOptions();
}

void Swipe::InitializeCustomOptions() {
  GameMechanic::InitializeCustomOptions();
  Deactivate();
}
