#include "progression/BoosterManager.h"

void BoosterManager::Initialize(GameManager* gameManager) { CustomBehaviour::Initialize(gameManager); }
