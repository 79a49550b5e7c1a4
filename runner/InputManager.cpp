#include "runner/InputManager.h"

void InputManager::Initialize(GameManager* gameManager) { CustomBehaviour::Initialize(gameManager); }
