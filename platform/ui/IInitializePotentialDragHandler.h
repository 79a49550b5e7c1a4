#pragma once
// Implemented by a drag handler that wants a say when a press might become a
// drag; a slider clears UseDragThreshold so it follows the finger at once.
#include "platform/ui/PointerEventData.h"

namespace engine {

class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};

}  // namespace engine
