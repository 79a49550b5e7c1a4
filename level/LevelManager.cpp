#include "level/LevelManager.h"

#include "core/GameManager.h"
#include "save/PlayerManager.h"

void LevelManager::Initialize(GameManager* gameManager) {
  CustomBehaviour::Initialize(gameManager);
  ActivateLevel();
  // A level is activated at start-up, on the way back to the main menu and on restart.
  mSubscriptions += gameManager->OnResetToMainMenu.Subscribe([this] { ActivateLevel(); });
  mSubscriptions += gameManager->OnRestartGame.Subscribe([this] { ActivateLevel(); });
}

void LevelManager::ActivateLevel() {
  if (mGameManager && mGameManager->PlayerManager) CurrentLevelNumber = mGameManager->PlayerManager->GetLevelNumber();
}
