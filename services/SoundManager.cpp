#include "services/SoundManager.h"

void SoundManager::Initialize(GameManager* gameManager) { CustomBehaviour::Initialize(gameManager); }
