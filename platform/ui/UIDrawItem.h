#pragma once
// One graphic to draw, resolved for the renderer. Items come in drawing order:
// canvases by sort order, and within a canvas the hierarchy order (a parent
// before its children, later siblings on top).
#include <glm/glm.hpp>

#include "platform/ui/UIRect.h"

namespace engine {

class Canvas;
class Graphic;
class Image;
class TextGraphic;

struct UIDrawItem {
  const Graphic* Source = nullptr;
  const Image* AsImage = nullptr;       // set when Source is an image
  const TextGraphic* AsText = nullptr;  // set when Source is a text label
  const Canvas* OnCanvas = nullptr;
  int SortOrder = 0;
  // The element's rect in its own units and the matrix from those units to
  // screen pixels (bottom-left origin; node rotation and scale included).
  glm::mat3 LocalToScreen{1.0f};
  UIRect LocalRect;
  UIRect ScreenBounds;  // axis-aligned bounds in pixels
  // The graphic's colour times its tint, alpha times the enclosing groups' alpha.
  glm::vec4 Color{1.0f};
  float GroupAlpha = 1.0f;
  float ScaleFactor = 1.0f;  // the canvas's pixels per unit
};

}  // namespace engine
