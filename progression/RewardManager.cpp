#include "progression/RewardManager.h"

void RewardManager::Initialize(GameManager* gameManager) { CustomBehaviour::Initialize(gameManager); }
