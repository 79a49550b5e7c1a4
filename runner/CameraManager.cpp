#include "runner/CameraManager.h"

void CameraManager::Initialize(GameManager* gameManager) { CustomBehaviour::Initialize(gameManager); }
