/*
 * Turns a trigger contact into calls on the touched object, the player or the vibrations. The
 * layer and tag of the touched collider's own node pick the reactions, while the object that
 * answers is looked up through FindInParents. Game manager and player are resolved on demand, and
 * a missing one just skips its reaction.
 */
#include "machine/MachinePart.h"

#include "core/GameManager.h"
#include "core/LAYERS.h"
#include "core/TAGS.h"
#include "machine/FindInParents.h"
#include "machine/ILevelEndStampGate.h"
#include "machine/IMachineInteractable.h"
#include "machine/IStampableGate.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "runner/Player.h"
#include "save/PlayerManager.h"
#include "services/VibrationsManager.h"

// Looks at root nodes only and caches only a hit, so a failed search runs again on the next call.
GameManager* MachinePart::FindGameManager() {
  if (mGameManager) return mGameManager;
  if (engine::Scene* scene = GetScene())
    for (engine::Node* root : scene->Roots())
      if (auto* gm = root->GetComponent<GameManager>()) return mGameManager = gm;
  return nullptr;
}

// The manager's current player comes first; until one is set, the search goes up from this part's
// node.
Player* MachinePart::FindPlayer() {
  GameManager* gm = FindGameManager();
  if (gm && gm->PlayerManager && gm->PlayerManager->CurrentPlayer) return gm->PlayerManager->CurrentPlayer;
  return GetNode()->GetComponentInParent<Player>();
}

void MachinePart::OnTriggerEnter(engine::Collider& other) {
  engine::Node* node = other.GetNode();
  if (!node) return;
  const int layer = node->Layer();
  // Each check on its own, in this order: one volume may answer several.
  if (layer == LAYERS::GATE)
    if (IStampableGate* gate = FindInParents<IStampableGate>(node)) gate->Interacted();
  if (layer == LAYERS::LEVEL_END) {
    // The volume goes off first, gate found or not, so one contact uses it up.
    other.SetEnabled(false);
    if (ILevelEndStampGate* gate = FindInParents<ILevelEndStampGate>(node)) gate->OnPassed();
  }
  if (layer == LAYERS::LEVEL_END_OBSTACLE && MainPart) {
    if (ILevelEndStampGate* gate = FindInParents<ILevelEndStampGate>(node)) gate->OnInteract();
    // The player stops even when no gate answers for the wall.
    if (Player* player = FindPlayer()) player->StopMove();
  }
  if (layer == LAYERS::LEVEL_END_START)
    if (Player* player = FindPlayer()) player->LevelEndStart();
  if (layer == LAYERS::OBSTACLE && MainPart)
    if (GameManager* gm = FindGameManager(); gm && gm->VibrationsManager)
      gm->VibrationsManager->PlayVibration(engine::HapticKind::MediumImpact);
  if (layer == LAYERS::MILESTONE)
    if (Player* player = FindPlayer()) player->StopForMilestone();
  if (layer == LAYERS::COLLECTABLE_PIPE || layer == LAYERS::COLLECTABLE_KEY || layer == LAYERS::COLLECTABLE_MONEY)
    if (IMachineInteractable* pickup = FindInParents<IMachineInteractable>(node)) pickup->OnInteract();
  // Tags are tested apart from layers, so this can follow a layer reaction to the same contact.
  if (node->CompareTag(TAGS::DOUBLE_PRESS_GATE))
    if (IMachineInteractable* gate = FindInParents<IMachineInteractable>(node)) gate->OnInteract();
  if (node->CompareTag(TAGS::TRAMPOLINE))
    if (IMachineInteractable* trampoline = FindInParents<IMachineInteractable>(node)) trampoline->OnInteract();
}
