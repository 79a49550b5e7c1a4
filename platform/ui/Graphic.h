#pragma once
// Base of everything the UI draws. Color is the designer's colour; Tint is a
// multiplier that controls own (a button's press tint, a toggle's checkmark), so
// a control never overwrites the colour a designer or a tween set. A graphic
// with RaycastTarget takes touches over its whole rect, even when transparent:
// an invisible full-screen image is how a panel catches touches.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/ui/UIRect.h"

namespace engine {

class RectTransform;

class Graphic : public Component {
 public:
  glm::vec4 Color{1.0f};
  glm::vec4 Tint{1.0f};
  bool RaycastTarget = true;

  RectTransform* GetRectTransform() const;
  // Colour and tint combined (before the alpha of enclosing groups).
  glm::vec4 TintedColor() const { return Color * Tint; }
  // Whether a point in the element's own units touches it.
  virtual bool HitTest(glm::vec2 local, const UIRect& rect) const { return rect.Contains(local); }
};

}  // namespace engine
