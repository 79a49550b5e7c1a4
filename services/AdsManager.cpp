#include "services/AdsManager.h"

#include "platform/core/Scene.h"
#include "services/SingleInstance.h"

namespace Kivra::Ads {

AdsManager* AdsManager::sInstance = nullptr;

AdsManager* AdsManager::Instance(engine::Scene* scene) { return FindOrCreateInstance(sInstance, scene, "AdsManager"); }

void AdsManager::Initialize(GameManager* gameManager) { CustomBehaviour::Initialize(gameManager); }

void AdsManager::OnDestroy() {
  if (sInstance == this) sInstance = nullptr;
}

}  // namespace Kivra::Ads
