#pragma once
// Implemented by a component that wants to know that the pointer that went down on
// its node was released, wherever the pointer is by then. The event goes to the node
// that took the pointer-down (see PointerEventData::PointerPress).
#include "platform/ui/PointerEventData.h"

namespace engine {

class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};

}  // namespace engine
