/*
 * Keeps a number within a range and ties it to the anchors of a fill and a handle. Changes from
 * code and from touches meet in Set, which clamps, moves the visuals and raises the event. A touch
 * is first converted to a fraction of the drag area's length by SetFromScreen. Dragging relies on
 * the press state of Selectable, so the base OnPointerDown has to run before the slider's own
 * part.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace engine {

float Slider::ClampValue(float v) const {
  if (std::isnan(v)) return mValue;
  // The ends may come in either order, but std::clamp needs the lower one first.
  const float lo = std::min(mMin, mMax), hi = std::max(mMin, mMax);
  v = std::clamp(v, lo, hi);
  if (mWholeNumbers) {
    v = std::nearbyint(v);
    // Rounding may step outside a range with fractional ends (0.5..2.5 keeps 1..2).
    const float wlo = std::ceil(lo), whi = std::floor(hi);
    // A range such as 0.2 to 0.8 holds no whole number; its bounds become 1 and 0, which
    // std::clamp must not be given.
    if (wlo <= whi) v = std::clamp(v, wlo, whi);
  }
  return v;
}

void Slider::Set(float v, bool notify) {
  const float nv = ClampValue(v);
  if (nv == mValue) {
    // The value can stay while the range changes: 5 moves from the middle of 0 to 10 to a quarter
    // of 0 to 20, so the visuals are refreshed without an event.
    UpdateVisuals();
    return;
  }
  // Stored before the event, so a listener that sets the same value again ends in the branch above
  // instead of looping.
  mValue = nv;
  UpdateVisuals();
  if (notify) OnValueChanged.Raise(mValue);
}

void Slider::SetMinValue(float v) { SetRange(v, mMax); }
void Slider::SetMaxValue(float v) { SetRange(mMin, v); }

void Slider::SetRange(float minValue, float maxValue) {
  if (std::isnan(minValue) || std::isnan(maxValue)) return;
  mMin = minValue;
  mMax = maxValue;
  // Clamps the current value to the new range and notifies if that changed it.
  Set(mValue, true);
}

void Slider::SetWholeNumbers(bool whole) {
  mWholeNumbers = whole;
  Set(mValue, true);
}

float Slider::NormalizedValue() const {
  if (mMax == mMin) return 0.0f;
  return std::clamp((mValue - mMin) / (mMax - mMin), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
  if (std::isnan(t)) return;
  // Works for a descending range too: from 10 to 0, a fraction of 0.25 gives 7.5, and
  // NormalizedValue turns it back into 0.25.
  SetValue(mMin + (mMax - mMin) * std::clamp(t, 0.0f, 1.0f));
}

bool Slider::Reversed() const {
  return Direction == SliderDirection::RightToLeft || Direction == SliderDirection::TopToBottom;
}

int Slider::Axis() const {
  return Direction == SliderDirection::LeftToRight || Direction == SliderDirection::RightToLeft ? 0 : 1;
}

void Slider::UpdateVisuals() {
  const float t = NormalizedValue();
  const int a = Axis();
  // Just the anchors along the slider's axis are written. At 0.3 a reversed slider fills from 0.7
  // to 1 and puts its handle at 0.7.
  if (FillRect) {
    FillRect->AnchorMin[a] = Reversed() ? 1.0f - t : 0.0f;
    FillRect->AnchorMax[a] = Reversed() ? 1.0f : t;
  }
  if (HandleRect) {
    const float p = Reversed() ? 1.0f - t : t;
    HandleRect->AnchorMin[a] = p;
    HandleRect->AnchorMax[a] = p;
  }
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

// The handle and fill are anchored within their parent, so its rect is the track that a touch is
// measured against.
const Node* Slider::DragArea() const {
  if (HandleRect && HandleRect->GetNode()->Parent()) return HandleRect->GetNode()->Parent();
  if (FillRect && FillRect->GetNode()->Parent()) return FillRect->GetNode()->Parent();
  return GetNode();
}

bool Slider::SetFromScreen(glm::vec2 screen) {
  const Node* area = DragArea();
  if (!area) return false;
  const Canvas* canvas = nullptr;
  const UILayout layout = RectTransform::ResolveNode(*area, &canvas);
  glm::vec2 local;
  if (!layout.CanvasToLocal(screen / RectTransform::ScreenScale(canvas), local)) return false;
  const int a = Axis();
  const float length = layout.Rect.Max[a] - layout.Rect.Min[a];
  if (!(length > 0.0f)) return false;
  // On an area from -100 to 100, a finger at 30 with a grab offset of 10 gives (30 - 10 + 100) /
  // 200 = 0.6.
  float t = (local[a] - mGrabOffset - layout.Rect.Min[a]) / length;
  t = std::clamp(t, 0.0f, 1.0f);
  SetNormalizedValue(Reversed() ? 1.0f - t : t);
  return true;
}

void Slider::OnPointerDown(const PointerEventData& eventData) {
  Selectable::OnPointerDown(eventData);
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  mDragging = true;
  mDragPointer = eventData.PointerId;
  mGrabOffset = 0.0f;
  // Taking the handle keeps it under the finger; pressing elsewhere jumps there.
  if (HandleRect && HandleRect->ContainsScreenPoint(eventData.Position)) {
    const Node* area = DragArea();
    const Canvas* canvas = nullptr;
    const UILayout areaLayout = RectTransform::ResolveNode(*area, &canvas);
    const UILayout handle = HandleRect->Layout();
    glm::vec2 pointLocal, handleLocal;
    const float s = RectTransform::ScreenScale(canvas);
    if (areaLayout.CanvasToLocal(eventData.Position / s, pointLocal) &&
        areaLayout.CanvasToLocal(handle.LocalToCanvas(handle.Rect.Center()), handleLocal)) {
      // Measured in the drag area's units, as SetFromScreen subtracts it there. The value does not
      // change until the pointer moves.
      mGrabOffset = pointLocal[Axis()] - handleLocal[Axis()];
    }
    return;
  }
  SetFromScreen(eventData.Position);
}

void Slider::OnDrag(const PointerEventData& eventData) {
  if (!mDragging || eventData.PointerId != mDragPointer) return;
  // The release clears IsPressed, which ends the drag here. A slider disabled in mid-drag drops it
  // for good: enabling it again under the same finger does not resume.
  if (!IsActiveAndEnabled() || !IsInteractable() || !IsPressed()) {
    mDragging = false;
    return;
  }
  SetFromScreen(eventData.Position);
}

// With the threshold in force, a short drag would leave the value where the press put it.
void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.UseDragThreshold = false; }

}  // namespace engine
