#pragma once
// Implemented by a component that wants clicks: the pointer went down and up on
// its node without travelling the drag threshold. The event goes to the components
// of the node hit, or of its nearest parent that implements this interface.
#include "platform/ui/PointerEventData.h"

namespace engine {

class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

}  // namespace engine
