#pragma once
// A push button: a click (down and up on it, without dragging) raises OnClick
// while the button is active and interactable.
#include "platform/core/Event.h"
#include "platform/ui/IPointerClickHandler.h"
#include "platform/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
 public:
  Event<> OnClick;

  void OnPointerClick(const PointerEventData& eventData) override;
  // Raises OnClick as a click would (ignored unless active and interactable).
  void Press();
};

}  // namespace engine
