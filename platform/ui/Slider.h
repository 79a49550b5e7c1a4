#pragma once
// A value between MinValue and MaxValue, set by pressing or dragging along the
// slider. With WholeNumbers the value is rounded (halves to even) and kept
// within the whole numbers of the range. OnValueChanged is raised only when
// the value actually changes. The slider keeps FillRect's and HandleRect's
// anchors at the value, so a renderer just draws them. The drag area is the
// handle's parent rect (else the fill's parent, else the slider's own rect).
#include "platform/core/Event.h"
#include "platform/ui/IDragHandler.h"
#include "platform/ui/IInitializePotentialDragHandler.h"
#include "platform/ui/Selectable.h"

namespace engine {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  Event<float> OnValueChanged;
  RectTransform* FillRect = nullptr;
  RectTransform* HandleRect = nullptr;
  SliderDirection Direction = SliderDirection::LeftToRight;

  float MinValue() const { return mMin; }
  float MaxValue() const { return mMax; }
  bool WholeNumbers() const { return mWholeNumbers; }
  // Changing the range or the rounding re-clamps the value (and notifies).
  void SetMinValue(float v);
  void SetMaxValue(float v);
  void SetRange(float minValue, float maxValue);
  void SetWholeNumbers(bool whole);

  float Value() const { return mValue; }
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  // 0 at MinValue, 1 at MaxValue (0 when the range is empty).
  float NormalizedValue() const;
  void SetNormalizedValue(float t);
  // The value a raw input becomes.
  float ClampValue(float v) const;

  void OnPointerDown(const PointerEventData& eventData) override;
  void OnDrag(const PointerEventData& eventData) override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnEnable() override;

  // Moves the fill and the handle to the value.
  void UpdateVisuals();

 private:
  void Set(float v, bool notify);
  bool Reversed() const;
  int Axis() const;
  const Node* DragArea() const;
  // Sets the value from a screen point; false when the area cannot be resolved.
  bool SetFromScreen(glm::vec2 screen);

  float mMin = 0.0f;
  float mMax = 1.0f;
  bool mWholeNumbers = false;
  float mValue = 0.0f;
  // Where in the handle the finger took it, in drag-area units along the axis.
  float mGrabOffset = 0.0f;
  int mDragPointer = 0;
  bool mDragging = false;
};

}  // namespace engine
