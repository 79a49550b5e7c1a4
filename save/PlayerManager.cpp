#include "save/PlayerManager.h"

void PlayerManager::Initialize(GameManager* gameManager) { CustomBehaviour::Initialize(gameManager); }
