#pragma once
// Implemented by a component that can be dragged: it gets every move of the
// pointer once a drag began. The drag handler of a press is the nearest node,
// from the one hit upwards, that implements this interface.
#include "platform/ui/PointerEventData.h"

namespace engine {

class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& eventData) = 0;
};

}  // namespace engine
