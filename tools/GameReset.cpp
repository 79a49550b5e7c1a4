/*
 * Tells the advertising and social event services to clear their state, skipping one the manager
 * lacks; a null manager does nothing.
 */
#include "tools/GameReset.h"

#include "core/GameManager.h"
#include "services/AdsManager.h"
#include "services/FacebookEventManager.h"

void GameReset::ClearServices(GameManager* gameManager) {
  if (!gameManager) return;
  if (gameManager->AdsManager) gameManager->AdsManager->ClearForFreshInstall();
  if (gameManager->FacebookEventManager) gameManager->FacebookEventManager->ClearForFreshInstall();
}
