#include "services/VibrationsManager.h"

void VibrationsManager::Initialize(GameManager* gameManager) { CustomBehaviour::Initialize(gameManager); }
