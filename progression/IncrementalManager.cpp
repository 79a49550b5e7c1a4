#include "progression/IncrementalManager.h"

#include "core/GameManager.h"
#include "save/JsonConverter.h"

void IncrementalManager::Initialize(GameManager* gameManager) { CustomBehaviour::Initialize(gameManager); }

IncrementalData* IncrementalManager::GetIncrementalData(IncrementalTypes type) const {
  if (!mGameManager || !mGameManager->JsonConverter) return nullptr;
  for (IncrementalData& data : mGameManager->JsonConverter->PlayerData.IncrementalData)
    if (data.Type == type) return &data;
  return nullptr;
}
