/*
 * Adds a fixed coin amount to the player whenever the game manager raises its level-failed event.
 */
#include "progression/RewardManager.h"

#include "core/Constants.h"
#include "core/GameManager.h"
#include "save/PlayerManager.h"

void RewardManager::Initialize(GameManager* gameManager) {
  CustomBehaviour::Initialize(gameManager);
  // Clearing first keeps a repeated Initialize from paying one failure twice.
  mSubscriptions.Clear();
  if (gameManager) mSubscriptions += gameManager->OnLevelFailed.Subscribe([this] { OnLevelFailed(); });
}

void RewardManager::OnLevelFailed() {
  if (mGameManager && mGameManager->PlayerManager)
    mGameManager->PlayerManager->CoinCountUpdated(Constants::LEVEL_FAIL_REWARD);
}
