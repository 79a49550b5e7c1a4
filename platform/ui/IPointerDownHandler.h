#pragma once
// Implemented by a component that wants to know that a pointer went down on its
// node. The event goes to the components of the node hit, or of its nearest parent
// that implements this interface.
#include "platform/ui/PointerEventData.h"

namespace engine {

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};

}  // namespace engine
