#include "minigame/CountdownController.h"

void CountdownController::Initialize(GameManager* gameManager) { CustomBehaviour::Initialize(gameManager); }
