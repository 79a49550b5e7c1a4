/*
 * Recycles pooled objects through a stack of resting ones, copying the template only when that
 * stack is empty. Spawn sets IsActive but leaves OnSpawn to its caller, while DeSpawn clears the
 * flag and runs OnDeSpawn itself.
 */
#include "core/pool/PoolController.h"

#include <algorithm>

#include "core/pool/PoolObject.h"
#include "platform/core/Scene.h"

// A negative size is raised to 0 first, since the cast would turn it into a huge capacity.
PoolController::PoolController(int size) { mDeactivePoolObjects.reserve(static_cast<std::size_t>(std::max(size, 0))); }

engine::Node* PoolController::CreateCopy(const engine::Template& prefab, engine::Scene& scene) {
  engine::Node* node = scene.Instantiate(prefab, nullptr);
  if (!node) return nullptr;
  node->SetPosition(glm::vec3(0.0f));
  node->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  return node;
}

PoolObject* PoolController::Spawn(const engine::Template& prefab, engine::Scene& scene) {
  if (mDeactivePoolObjects.empty()) {
    engine::Node* node = CreateCopy(prefab, scene);
    if (!node) return nullptr;
    auto* poolObject = node->GetComponent<PoolObject>();
    if (!poolObject) {
      // The copy is useless without a PoolObject and must not linger in the scene.
      scene.Destroy(node);
      return nullptr;
    }
    poolObject->IsActive = true;
    return poolObject;
  }
  PoolObject* poolObject = mDeactivePoolObjects.back();
  mDeactivePoolObjects.pop_back();
  poolObject->GetNode()->SetActive(true);
  poolObject->IsActive = true;
  return poolObject;
}

void PoolController::DeSpawn(PoolObject* poolObject) {
  // Stacking an object twice would let two later spawns hand out the same one.
  if (!poolObject || !poolObject->IsActive) return;
  poolObject->IsActive = false;
  AddToDeactiveList(poolObject);
  engine::Node* node = poolObject->GetNode();
  // Deactivating first also stops the object's routines, so no timer of this
  // life can reach the object's next one.
  node->SetActive(false);
  node->SetParent(nullptr, true);
  poolObject->OnDeSpawn();
}

bool PoolController::AddToDeactiveList(PoolObject* poolObject) {
  if (!poolObject) return false;
  mDeactivePoolObjects.push_back(poolObject);
  return true;
}
