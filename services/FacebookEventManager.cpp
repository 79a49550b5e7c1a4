#include "services/FacebookEventManager.h"

void FacebookEventManager::Initialize(GameManager* gameManager) { CustomBehaviour::Initialize(gameManager); }
