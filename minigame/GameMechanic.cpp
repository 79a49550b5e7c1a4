/*
 * Stores the owner before the base initialisation, which gets null without an owner.
 */
#include "minigame/GameMechanic.h"

#include "core/GameOptions.h"

void GameMechanic::Initialize(GameOptions* gameOptions) {
  mGameOptions = gameOptions;
  CustomBehaviour::Initialize(gameOptions ? gameOptions->GetGameManager() : nullptr);
}
