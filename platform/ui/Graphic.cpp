/*
 * Finds the sibling RectTransform afresh on each call, null without a node.
 */
#include "platform/ui/Graphic.h"

#include "platform/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::GetRectTransform() const {
  return GetNode() ? GetNode()->GetComponent<RectTransform>() : nullptr;
}

}  // namespace engine
