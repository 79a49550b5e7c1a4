/*
 * Shows or hides one column by its node's own active flag, which is the only state kept here. An
 * obstacle hit does not hide the column directly: it passes Order to the row, which takes the
 * width off.
 */
#include "machine/WidthPart.h"

#include "core/GameManager.h"
#include "core/LAYERS.h"
#include "machine/LengthPart.h"
#include "machine/Machine.h"
#include "platform/physics/Collider.h"
#include "services/VibrationsManager.h"

bool WidthPart::IsActive() const { return GetNode()->ActiveSelf(); }

void WidthPart::Activate() { GetNode()->SetActive(true); }

void WidthPart::Deactivate(bool withEffect) {
  // The active flag must be read before the node is switched off below, or the effect would never
  // play.
  if (withEffect && IsActive() && Machine)
    Machine->PlayBreakEffect(GetNode()->Position() + glm::vec3(0.0f, BREAK_EFFECT_HEIGHT, 0.0f));
  GetNode()->SetActive(false);
}

void WidthPart::OnTriggerEnter(engine::Collider& other) {
  const engine::Node* node = other.GetNode();
  if (!node || !LengthPart) return;
  const int layer = node->Layer();
  if (layer != LAYERS::OBSTACLE && layer != LAYERS::LEVEL_END_OBSTACLE) return;
  if (mGameManager && mGameManager->VibrationsManager)
    mGameManager->VibrationsManager->PlayVibration(engine::HapticKind::MediumImpact);
  LengthPart->RemoveWidth(Order);
}
