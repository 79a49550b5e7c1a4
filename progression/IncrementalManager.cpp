#include "progression/IncrementalManager.h"

void IncrementalManager::Initialize(GameManager* gameManager) { CustomBehaviour::Initialize(gameManager); }
