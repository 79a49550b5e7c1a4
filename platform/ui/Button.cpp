/*
 * Pointer clicks and direct presses pass the same gate before OnClick is raised.
 */
#include "platform/ui/Button.h"

namespace engine {

void Button::OnPointerClick(const PointerEventData& /*eventData*/) { Press(); }

void Button::Press() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  OnClick.Raise();
}

}  // namespace engine
