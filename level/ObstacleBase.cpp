/*
 * Routes the game's start event to the OnStartGame hook; clearing first keeps a repeated
 * Initialize from subscribing twice.
 */
#include "level/ObstacleBase.h"

#include "core/GameManager.h"

void ObstacleBase::Initialize(GameManager* gameManager) {
  Interactable::Initialize(gameManager);
  mSubscriptions.Clear();
  if (gameManager) mSubscriptions += gameManager->OnStartGame.Subscribe([this] { OnStartGame(); });
}

void ObstacleBase::OnDestroy() { mSubscriptions.Clear(); }
