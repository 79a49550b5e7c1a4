#include "services/FirebaseManager.h"

#include "platform/core/Scene.h"
#include "services/SingleInstance.h"

FirebaseManager* FirebaseManager::sInstance = nullptr;

FirebaseManager* FirebaseManager::Instance(engine::Scene* scene) {
  return FindOrCreateInstance(sInstance, scene, "FirebaseManager");
}

void FirebaseManager::Initialize(GameManager* gameManager) { CustomBehaviour::Initialize(gameManager); }

void FirebaseManager::OnDestroy() {
  if (sInstance == this) sInstance = nullptr;
}
