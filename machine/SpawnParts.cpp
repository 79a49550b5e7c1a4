/*
 * Casts one ray down from a slot and sorts what it hits by layer into the slot's records. CanPress
 * clears the records, fills them from the hits and returns whether a platform was among them. The
 * records stay readable until the next CanPress, and the optional lookups let several slots share
 * their component searches.
 */
#include "machine/SpawnParts.h"

#include <limits>

#include "core/LAYERS.h"
#include "machine/FindInParents.h"
#include "machine/IGateLine.h"
#include "machine/ILevelEndLine.h"
#include "machine/ILevelEndStampGate.h"
#include "machine/IStampableGate.h"
#include "machine/MoneyObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

// A layer left out here never reaches the switch in CanPress, so a new case there needs its layer
// added to this mask as well.
std::uint32_t SpawnParts::LookDownMask() {
  return LayerMask(LAYERS::MONEY, LAYERS::GATE_COLLIDER, LAYERS::LEVEL_END_LINE, LAYERS::GATE_LINE,
                   LAYERS::LEVEL_END_GATE_COLLIDER, LAYERS::PLATFORM);
}

void SpawnParts::Initialize(GameManager* gameManager) {
  CustomBehaviour::Initialize(gameManager);
  // A slot over a gate sees the banknote, the stripe, the payment area and the
  // platform; room for a few more keeps the first busy stamps from growing it.
  mHits.reserve(16);
}

namespace {
// Without shared lookups each hit is searched for directly, with the same result.
template <typename T>
T* Lookup(LookDownLookups* lookups, const engine::Node* node) {
  return lookups ? lookups->Find<T>(node) : FindInParents<T>(node);
}
}  // namespace

// The records are cleared before the first return, so a slot outside a scene does not keep what an
// earlier stamp found.
bool SpawnParts::CanPress(LookDownLookups* lookups) {
  mInteractedMoney = nullptr;
  InteractedGate = nullptr;
  InteractedLevelEndLine = nullptr;
  InteractedGateLine = nullptr;
  InteractedLevelEndGate = nullptr;

  engine::Scene* scene = GetScene();
  if (!scene) return false;
  const glm::vec3 origin = GetNode()->Position() + glm::vec3(0.0f, LOOK_DOWN_HEIGHT, 0.0f);
  scene->GetSystem<engine::PhysicsWorld>().RaycastAll(origin, glm::vec3(0.0f, -1.0f, 0.0f),
                                                      std::numeric_limits<float>::infinity(), LookDownMask(), mHits);
  bool platform = false;
  // Nearest first; where several hits share a layer the last one wins.
  for (const engine::RaycastHit& hit : mHits) {
    engine::Node* node = hit.HitNode();
    if (!node) continue;
    switch (node->Layer()) {
      case LAYERS::MONEY:
        // Banknotes bypass the shared lookups and so use up none of their limited entries.
        mInteractedMoney = FindInParents<MoneyObject>(node);
        break;
      case LAYERS::GATE_COLLIDER:
        InteractedGate = Lookup<IStampableGate>(lookups, node);
        break;
      case LAYERS::LEVEL_END_LINE:
        InteractedLevelEndLine = Lookup<ILevelEndLine>(lookups, node);
        break;
      case LAYERS::GATE_LINE:
        InteractedGateLine = Lookup<IGateLine>(lookups, node);
        break;
      case LAYERS::LEVEL_END_GATE_COLLIDER:
        InteractedLevelEndGate = Lookup<ILevelEndStampGate>(lookups, node);
        break;
      case LAYERS::PLATFORM:
        platform = true;
        break;
      default:
        break;
    }
  }
  // Only the platform decides the result: a slot can return false and still have recorded a
  // banknote or a gate.
  return platform;
}
