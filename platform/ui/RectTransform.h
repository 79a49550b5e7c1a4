#pragma once
// Position and size of a UI element relative to its parent's rect.
//
// Anchors (fractions of the parent rect) give the reference area; the pivot is
// the element's own origin (fractions of its rect); AnchoredPosition moves the
// pivot away from the anchor reference point; SizeDelta is the size beyond the
// area between the anchors (with both anchors equal it is simply the size).
// The node's local scale and rotation apply about the pivot; its local position
// x and y add to the anchored position (so node moves and tweens work on UI
// nodes); its z is ignored. A node without a RectTransform fills its parent's
// rect. Units are canvas units, y up; the canvas root spans (0,0) to its size.
//
// Geometry is computed on demand by walking up to the canvas: nothing is cached,
// so a value read after any change (tween, anchor edit, reparenting) is current.
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/ui/UILayout.h"
#include "platform/ui/UIRect.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
 public:
  glm::vec2 AnchorMin{0.5f};
  glm::vec2 AnchorMax{0.5f};
  glm::vec2 Pivot{0.5f};
  glm::vec2 AnchoredPosition{0.0f};
  glm::vec2 SizeDelta{100.0f};

  void SetAnchors(glm::vec2 anchorMin, glm::vec2 anchorMax) {
    AnchorMin = anchorMin;
    AnchorMax = anchorMax;
  }
  // Anchors at the parent's corners, no offset: the element covers its parent.
  void Stretch();
  // Keeps the anchors and sets SizeDelta so the resolved size becomes `size`.
  void SetSize(glm::vec2 size);

  // The rect in the element's own units, pivot at the origin.
  UIRect Rect() const { return Layout().Rect; }
  glm::vec2 Size() const { return Rect().Size(); }
  float Width() const { return Rect().Width(); }
  float Height() const { return Rect().Height(); }
  UILayout Layout() const;

  // Axis-aligned bounds in canvas units and in screen pixels.
  UIRect CanvasRect() const;
  UIRect ScreenRect() const;
  glm::vec2 ScreenCenter() const;
  // Corners in screen pixels: bottom-left, top-left, top-right, bottom-right.
  void GetScreenCorners(glm::vec2 out[4]) const;
  // A screen point in the element's own units; false when it is scaled to nothing.
  bool ScreenToLocal(glm::vec2 screen, glm::vec2& local) const;
  bool ContainsScreenPoint(glm::vec2 screen) const;
  // The nearest canvas above (or on) this node; null outside any canvas.
  Canvas* GetCanvas() const;

  // --- the layout rules, shared with the event system's tree walks ---
  // The layout of `node` inside a parent already resolved; `rect` is the node's
  // RectTransform or null (the node then fills the parent).
  static UILayout ResolveChild(const UILayout& parent, const Node& node, const RectTransform* rect);
  // The layout of any node, walking up to its canvas. Outside a canvas the
  // topmost node stands for a canvas of the reference size at scale 1.
  static UILayout ResolveNode(const Node& node, const Canvas** canvas = nullptr);
  // Canvas units to screen pixels for an element of this canvas (1 without one).
  static float ScreenScale(const Canvas* canvas);
};

}  // namespace engine
