#include "runner/PathManager.h"

void PathManager::Initialize(GameManager* gameManager) { CustomBehaviour::Initialize(gameManager); }
