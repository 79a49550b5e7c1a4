/*
 * Deactivates the listed mechanics, then initialises the one the setting picks, with the countdown
 * controller set up first when it is wanted.
 */
#include "core/GameOptions.h"

#include <spdlog/spdlog.h>

#include "minigame/CountdownController.h"
#include "minigame/GameMechanic.h"

void GameOptions::Initialize(GameManager* gameManager) {
  CustomBehaviour::Initialize(gameManager);
  InitializeCustomOptions();
  // Done before the early return below, so Other leaves every listed mechanic deactivated.
  for (::GameMechanic* m : Mechanics)
    if (m) m->Deactivate();
  if (GameMechanic == GameMechanics::Other) return;
  const auto index = static_cast<std::size_t>(GameMechanic);
  if (index >= Mechanics.size() || Mechanics[index] == nullptr) {
    spdlog::error("GameOptions : no mechanic component for mechanic {}", static_cast<int>(GameMechanic));
    return;
  }
  Mechanics[index]->Initialize(this);
}

void GameOptions::InitializeCustomOptions() {
  if (UseCountdown && CountdownController) CountdownController->Initialize(GetGameManager());
}
