#pragma once
// Implemented by a component that wants to know that the pointer dragging its
// node was released. The event goes to the drag handler of the press.
#include "platform/ui/PointerEventData.h"

namespace engine {

class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(const PointerEventData& eventData) = 0;
};

}  // namespace engine
