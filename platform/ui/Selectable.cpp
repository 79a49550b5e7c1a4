/*
 * Tracks a press and tints a graphic to match the state that follows from it. Pointer events set
 * or clear the press, and the state is worked out afresh on each query from that flag and
 * IsInteractable, so a change in an enclosing group shows at the next Update. UpdateTint then runs
 * the fade, fed with unscaled time by Update.
 */
#include "platform/ui/Selectable.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIGroup.h"

namespace engine {

bool Selectable::IsInteractable() const {
  return Interactable && (!GetNode() || UIGroup::Effective(GetNode()).Interactable);
}

SelectionState Selectable::CurrentState() const {
  // Disabled wins over a press still held, since losing interactability does not clear mPressed.
  if (!IsInteractable()) return SelectionState::Disabled;
  return mPressed ? SelectionState::Pressed : SelectionState::Normal;
}

Graphic* Selectable::ResolvedTargetGraphic() const {
  if (TargetGraphic) return TargetGraphic;
  return GetNode() ? GetNode()->GetComponent<Graphic>() : nullptr;
}

void Selectable::OnPointerDown(const PointerEventData& eventData) {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  mPressed = true;
  mPressPointer = eventData.PointerId;
  UpdateTint(false, 0.0f);
}

void Selectable::OnPointerUp(const PointerEventData& eventData) {
  // Releases of other pointers are ignored; the one recorded by the latest press ends it.
  if (!mPressed || eventData.PointerId != mPressPointer) return;
  mPressed = false;
  UpdateTint(false, 0.0f);
}

void Selectable::OnEnable() { UpdateTint(true, 0.0f); }

void Selectable::OnDisable() {
  mPressed = false;
  // A control switched off leaves its graphic as the designer made it.
  if (Transition == SelectableTransition::ColorTint)
    if (Graphic* g = ResolvedTargetGraphic()) g->Tint = glm::vec4(1.0f);
}

void Selectable::Update() { UpdateTint(false, GetTime().UnscaledDeltaTime); }

glm::vec4 Selectable::TargetTint() const {
  switch (CurrentState()) {
    case SelectionState::Pressed:
      return Colors.PressedColor * Colors.ColorMultiplier;
    case SelectionState::Disabled:
      return Colors.DisabledColor * Colors.ColorMultiplier;
    default:
      return Colors.NormalColor * Colors.ColorMultiplier;
  }
}

void Selectable::UpdateTint(bool instant, float unscaledDelta) {
  if (Transition != SelectableTransition::ColorTint) return;
  Graphic* g = ResolvedTargetGraphic();
  if (!g) return;
  const glm::vec4 target = TargetTint();
  if (target != mTintTo) {
    // A new target starts from the tint shown now, so a fade cut short turns round without a jump.
    // The time step that finds the change is not counted.
    mTintFrom = g->Tint;
    mTintTo = target;
    mTintElapsed = 0.0f;
  } else {
    mTintElapsed += unscaledDelta;
  }
  const float d = Colors.FadeDuration;
  // Halfway through the duration gives t = 0.5; a duration of zero skips the division.
  const float t = instant || d <= 0.0f ? 1.0f : std::clamp(mTintElapsed / d, 0.0f, 1.0f);
  g->Tint = mTintFrom + (mTintTo - mTintFrom) * t;
}

}  // namespace engine
