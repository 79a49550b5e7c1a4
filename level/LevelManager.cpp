#include "level/LevelManager.h"

void LevelManager::Initialize(GameManager* gameManager) { CustomBehaviour::Initialize(gameManager); }
