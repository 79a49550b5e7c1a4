#include "config/RemoteConfigManager.h"

void RemoteConfigManager::Initialize(GameManager* gameManager) { CustomBehaviour::Initialize(gameManager); }
