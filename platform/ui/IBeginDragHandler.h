#pragma once
// Implemented by a component that wants to know that a press on its node travelled
// the drag threshold. The event goes to the drag handler of the press (the nearest
// node, from the one hit upwards, that implements IDragHandler).
#include "platform/ui/PointerEventData.h"

namespace engine {

class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& eventData) = 0;
};

}  // namespace engine
