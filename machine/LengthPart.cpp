/*
 * Keeps one row's slots and columns in step with the machine's list of printing slots. Activate
 * hands over the fixed slots, WidthChange adds those of one more column, and Deactivate and
 * RemoveWidth take them out again. Initialize has to run first, since it copies the fixed slots
 * into the row's list and numbers the columns. An obstacle in the row's volume calls the machine's
 * RemoveLength, which comes back here as Deactivate.
 */
#include "machine/LengthPart.h"

#include "core/Constants.h"
#include "core/GameManager.h"
#include "core/LAYERS.h"
#include "machine/Machine.h"
#include "machine/SpawnParts.h"
#include "machine/WidthPart.h"
#include "platform/physics/Collider.h"
#include "services/VibrationsManager.h"

void LengthPart::Initialize(GameManager* gameManager) {
  CustomBehaviour::Initialize(gameManager);
  SpawnParts = DefaultSpawnParts;
  for (::SpawnParts* slot : DefaultSpawnParts)
    if (slot) slot->Initialize(gameManager);
  for (std::size_t i = 0; i < WidthParts.size(); ++i) {
    WidthPart* column = WidthParts[i];
    if (!column) continue;
    column->Machine = Machine;
    column->LengthPart = this;
    column->Initialize(gameManager);
    // Orders count from 1, so array places 0, 2 and 4 become the odd side 1, 3 and 5 that
    // RemoveWidth walks in steps of two.
    column->Order = static_cast<int>(i) + 1;
    for (::SpawnParts* slot : column->SpawnParts)
      if (slot) slot->Initialize(gameManager);
  }
}

bool LengthPart::IsActive() const { return GetNode()->ActiveSelf(); }

void LengthPart::Activate() {
  GetNode()->SetActive(true);
  if (Machine) Machine->TakeSlots(SpawnParts);
}

void LengthPart::Deactivate(bool withEffect) {
  if (withEffect && IsActive() && Machine) {
    const glm::vec3 at = GetNode()->Position();
    Machine->PlayBreakEffect(at + glm::vec3(BREAK_EFFECT_SIDE, BREAK_EFFECT_HEIGHT, 0.0f));
    Machine->PlayBreakEffect(at + glm::vec3(-BREAK_EFFECT_SIDE, BREAK_EFFECT_HEIGHT, 0.0f));
  }
  // The slots must leave before the columns go off below, because only columns still active are
  // asked for theirs.
  if (Machine) {
    Machine->DropSlots(SpawnParts);
    for (WidthPart* column : WidthParts)
      if (column && column->IsActive()) Machine->DropSlots(column->SpawnParts);
  }
  SpawnParts = DefaultSpawnParts;
  for (WidthPart* column : WidthParts)
    if (column) column->Deactivate(false);
  GetNode()->SetActive(false);
  Width = 0;
}

void LengthPart::WidthChange() {
  if (Width > 5) return;
  for (WidthPart* column : WidthParts) {
    if (!column || column->IsActive()) continue;
    column->Activate();
    // The column's slots print with the machine; the row's own list keeps its fixed pair.
    if (Machine) Machine->TakeSlots(column->SpawnParts);
    ++Width;
    return;
  }
}

void LengthPart::RemoveWidth(int order) {
  // A column goes with the columns two and four places further out on its side.
  if (order < 1) return;
  // Order 1 takes columns 1, 3 and 5, order 2 takes 2, 4 and 6; columns already off are passed
  // over and not counted.
  for (int a = order; a <= order + 4 && a <= Constants::MAX_MACHINE_WIDTH; a += 2) {
    for (WidthPart* column : WidthParts) {
      if (!column || column->Order != a || !column->IsActive()) continue;
      column->Deactivate(true);
      --Width;
      for (::SpawnParts* slot : column->SpawnParts) {
        std::erase(SpawnParts, slot);
        if (Machine) Machine->DropSlot(slot);
      }
    }
  }
}

void LengthPart::OnTriggerEnter(engine::Collider& other) {
  const engine::Node* node = other.GetNode();
  if (!node || !Machine) return;
  const int layer = node->Layer();
  if (layer != LAYERS::OBSTACLE && layer != LAYERS::LEVEL_END_OBSTACLE) return;
  // An obstacle at row 4 calls RemoveLength(3), so rows 1 to 3 stay.
  if (Order < FIRST_BREAKABLE_ORDER) return;
  // This row and every row behind it break off.
  Machine->RemoveLength(Order - 1);
  if (mGameManager && mGameManager->VibrationsManager)
    mGameManager->VibrationsManager->PlayVibration(engine::HapticKind::MediumImpact);
}
