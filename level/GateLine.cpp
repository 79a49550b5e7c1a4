#include "level/GateLine.h"

#include "platform/core/Node.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/TweenManager.h"

void GateLine::PunchScale(int i) {
  if (!Mesh) return;
  // The slots of one stamp each send a ripple over the same stripes: a pulse
  // made by this stamp and not yet played only takes the newer delay, which
  // is what a new pulse from rest would be (a stamp over a level-end gate
  // would otherwise make and kill a few hundred of them).
  if (mPunch.IsFresh()) {
    Mesh->SetLocalScale(1.0f);
    mPunch.SetDelay(static_cast<float>(i) * PUNCH_DELAY);
    return;
  }
  // A new ripple restarts the pulse from rest, so quick stamps never leave a stripe swollen.
  StopPunch();
  mPunch = engine::TweenManager::Of(Mesh)
               .LocalScale(Mesh, glm::vec3(1.08f, 1.08f, 1.36f), PUNCH_TIME)
               .SetDelay(static_cast<float>(i) * PUNCH_DELAY)
               .SetLoops(2, engine::LoopType::Yoyo);
}

void GateLine::SetMaterial(GateType type) {
  if (!MeshRenderer) return;
  const engine::Material* material = nullptr;
  switch (type) {
    case GateType::Rate:
      material = PurpleMat;
      break;
    case GateType::Width:
      material = SoftBlueMat;
      break;
    case GateType::Length:
      material = BlueMat;
      break;
    case GateType::Range:
      return;
  }
  if (material) MeshRenderer->SetMaterial(material);
}

void GateLine::SetWidth(float width) {
  if (width <= 0.0f) return;
  engine::Node* node = GetNode();
  const glm::vec3 scale = node->LocalScale();
  node->SetLocalScale({width, scale.y, scale.z});
}

void GateLine::Initialize(GameManager* gameManager) {
  PoolObject::Initialize(gameManager);
  if (MeshRenderer) mSceneMaterial = MeshRenderer->SharedMaterial;
}

void GateLine::OnSpawn() { StopPunch(); }

void GateLine::OnDeSpawn() {
  StopPunch();
  Gate = nullptr;
  Order = 0;
  GetNode()->SetLocalScale(1.0f);
  if (MeshRenderer) {
    MeshRenderer->ClearOverrides();
    if (mSceneMaterial) MeshRenderer->SetMaterial(mSceneMaterial);
  }
}

void GateLine::StopPunch() {
  if (mPunch.IsActive()) mPunch.Kill();
  if (Mesh) Mesh->SetLocalScale(1.0f);
}
