/*
 * Switches a state on and off, with Set as the one place that changes it. Set applies the group's
 * rule, updates the checkmark, lets the group turn the others off and only then raises the event.
 * Clicks, code and the group all go through it.
 */
#include "platform/ui/Toggle.h"

#include "platform/ui/Graphic.h"
#include "platform/ui/ToggleGroup.h"

namespace engine {

void Toggle::Set(bool on, bool notify) {
  // In a group that must keep one toggle on, the one that is on stays on.
  if (!on && mIsOn && mGroup && !mGroup->AllowSwitchOff && mGroup->mSwitchOffDepth == 0) on = true;
  if (on == mIsOn) return;
  mIsOn = on;
  ShowCheck();
  if (mIsOn && mGroup) mGroup->NotifyToggleOn(this, notify);
  if (notify) OnValueChanged.Raise(mIsOn);
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (group == mGroup) return;
  if (mGroup) mGroup->Unregister(this);
  mGroup = group;
  if (mGroup) {
    mGroup->Register(this);
    // Joining while on counts as being turned on, so the newcomer wins over the toggle that was
    // on.
    if (mIsOn) mGroup->NotifyToggleOn(this, true);
  }
}

void Toggle::OnPointerClick(const PointerEventData& /*eventData*/) {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!mIsOn);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  ShowCheck();
}

void Toggle::OnDestroy() { SetGroup(nullptr); }

void Toggle::ShowCheck() {
  if (CheckGraphic) CheckGraphic->Tint.w = mIsOn ? 1.0f : 0.0f;
}

}  // namespace engine
