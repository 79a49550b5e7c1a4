#include "services/CustomEventManager.h"

void CustomEventManager::Initialize(GameManager* gameManager) { CustomBehaviour::Initialize(gameManager); }
