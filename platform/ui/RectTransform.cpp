/*
 * Resolves anchors, pivot, offsets and node transforms into a rect plus a matrix to canvas units,
 * and converts between those and screen pixels. ResolveNode climbs to the nearest canvas, then
 * ResolveChild applies one level at a time on the way back down. The screen queries also take the
 * canvas found by that walk, since its scale factor links canvas units to pixels. Every query
 * repeats the walk, so code that needs several values should keep one layout.
 */
#include "platform/ui/RectTransform.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/ui/Canvas.h"

namespace engine {

void RectTransform::Stretch() {
  AnchorMin = glm::vec2(0.0f);
  AnchorMax = glm::vec2(1.0f);
  AnchoredPosition = glm::vec2(0.0f);
  SizeDelta = glm::vec2(0.0f);
}

void RectTransform::SetSize(glm::vec2 size) {
  glm::vec2 parentSize = glm::vec2(Canvas::REFERENCE_WIDTH, Canvas::REFERENCE_HEIGHT);
  if (GetNode() && GetNode()->Parent()) parentSize = ResolveNode(*GetNode()->Parent()).Rect.Size();
  // Inverts the size formula of ResolveChild: in a parent 200 wide, anchors 0 and 1 with a wanted
  // width of 150 give -50. The result holds for the parent's present size; if the parent grows, a
  // stretched element grows too.
  SizeDelta = size - parentSize * (AnchorMax - AnchorMin);
}

UILayout RectTransform::ResolveChild(const UILayout& parent, const Node& node, const RectTransform* rect) {
  glm::vec2 anchorMin(0.0f), anchorMax(1.0f), pivot(0.5f), position(0.0f), sizeDelta(0.0f);
  if (rect) {
    anchorMin = rect->AnchorMin;
    anchorMax = rect->AnchorMax;
    pivot = rect->Pivot;
    position = rect->AnchoredPosition;
    sizeDelta = rect->SizeDelta;
  }
  const glm::vec2 parentSize = parent.Rect.Size();
  // In a parent 200 wide, anchors 0.25 and 0.75 with a SizeDelta of 20 give a width of 120. With a
  // pivot of 0.5 the reference point lies 100 from the parent's left edge and the rect runs from
  // -60 to 60.
  const glm::vec2 size = parentSize * (anchorMax - anchorMin) + sizeDelta;
  const glm::vec2 anchorPoint = parent.Rect.Min + parentSize * glm::mix(anchorMin, anchorMax, pivot);
  const glm::vec3& lp = node.LocalPosition();
  const glm::vec2 origin = anchorPoint + position + glm::vec2(lp.x, lp.y);

  // The xy part of the node's rotation and scale: a z turn rotates the element,
  // a turn about x or y foreshortens (180 degrees mirrors) it.
  const glm::mat3 rot = glm::mat3_cast(node.LocalRotation());
  const glm::vec3& s = node.LocalScale();
  glm::mat3 local(1.0f);
  local[0] = glm::vec3(rot[0][0] * s.x, rot[0][1] * s.x, 0.0f);
  local[1] = glm::vec3(rot[1][0] * s.y, rot[1][1] * s.y, 0.0f);
  local[2] = glm::vec3(origin, 1.0f);

  UILayout out;
  // The matrix carries scale and rotation while the rect stays unscaled around the pivot at (0,0),
  // which is what makes both act about the pivot.
  out.ToCanvas = parent.ToCanvas * local;
  out.Rect.Min = -pivot * size;
  out.Rect.Max = (glm::vec2(1.0f) - pivot) * size;
  return out;
}

UILayout RectTransform::ResolveNode(const Node& node, const Canvas** canvasOut) {
  // Checked before anything else, so a canvas node takes its root layout and its own RectTransform
  // and transform play no part.
  if (const Canvas* canvas = node.GetComponent<Canvas>()) {
    if (canvasOut) *canvasOut = canvas;
    return canvas->RootLayout();
  }
  UILayout parent;
  if (node.Parent()) {
    parent = ResolveNode(*node.Parent(), canvasOut);
  } else {
    // With no canvas, the topmost node is still laid out by its own anchors, inside a parent of
    // the reference size.
    if (canvasOut) *canvasOut = nullptr;
    parent.Rect.Max = glm::vec2(Canvas::REFERENCE_WIDTH, Canvas::REFERENCE_HEIGHT);
  }
  return ResolveChild(parent, node, node.GetComponent<RectTransform>());
}

float RectTransform::ScreenScale(const Canvas* canvas) { return canvas ? canvas->ScaleFactor() : 1.0f; }

UILayout RectTransform::Layout() const {
  if (!GetNode()) return {};
  return ResolveNode(*GetNode());
}

UIRect RectTransform::CanvasRect() const { return Layout().CanvasBounds(); }

UIRect RectTransform::ScreenRect() const {
  if (!GetNode()) return {};
  const Canvas* canvas = nullptr;
  const UILayout layout = ResolveNode(*GetNode(), &canvas);
  const float s = ScreenScale(canvas);
  // A turned element gets the box around its corners: a 100 by 100 square at 45 degrees reports
  // about 141 by 141.
  UIRect r = layout.CanvasBounds();
  r.Min *= s;
  r.Max *= s;
  return r;
}

glm::vec2 RectTransform::ScreenCenter() const {
  if (!GetNode()) return glm::vec2(0.0f);
  const Canvas* canvas = nullptr;
  const UILayout layout = ResolveNode(*GetNode(), &canvas);
  return layout.LocalToCanvas(layout.Rect.Center()) * ScreenScale(canvas);
}

void RectTransform::GetScreenCorners(glm::vec2 out[4]) const {
  const Canvas* canvas = nullptr;
  const UILayout layout = GetNode() ? ResolveNode(*GetNode(), &canvas) : UILayout{};
  layout.CanvasCorners(out);
  const float s = ScreenScale(canvas);
  for (int i = 0; i < 4; ++i) out[i] *= s;
}

bool RectTransform::ScreenToLocal(glm::vec2 screen, glm::vec2& local) const {
  if (!GetNode()) return false;
  const Canvas* canvas = nullptr;
  const UILayout layout = ResolveNode(*GetNode(), &canvas);
  return layout.CanvasToLocal(screen / ScreenScale(canvas), local);
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screen) const {
  if (!GetNode()) return false;
  const Canvas* canvas = nullptr;
  const UILayout layout = ResolveNode(*GetNode(), &canvas);
  glm::vec2 local;
  // Testing in the element's own units makes a rotated element hit by its true shape, not its
  // bounds. The conversion must come first, as local has no value until it succeeds.
  return layout.CanvasToLocal(screen / ScreenScale(canvas), local) && layout.Rect.Contains(local);
}

Canvas* RectTransform::GetCanvas() const { return GetNode() ? GetNode()->GetComponentInParent<Canvas>() : nullptr; }

}  // namespace engine
