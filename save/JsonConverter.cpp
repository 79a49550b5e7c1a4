#include "save/JsonConverter.h"

void JsonConverter::Initialize(GameManager* gameManager) { CustomBehaviour::Initialize(gameManager); }
