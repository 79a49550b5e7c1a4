#include "services/Confetti.h"

void Confetti::Initialize(GameManager* gameManager) { CustomBehaviour::Initialize(gameManager); }
