#include "ui/UIManager.h"

void UIManager::Initialize(GameManager* gameManager) { CustomBehaviour::Initialize(gameManager); }
