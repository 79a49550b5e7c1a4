#include "tools/DebuggingManager.h"

void DebuggingManager::Initialize(GameManager* gameManager) { CustomBehaviour::Initialize(gameManager); }
