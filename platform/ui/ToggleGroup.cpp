/*
 * Keeps the member list and turns members off through Toggle::Set. Set refuses to turn off a
 * group's lit toggle unless mSwitchOffDepth is above zero, so both loops raise it first. It is a
 * counter because handlers can start a nested loop.
 */
#include "platform/ui/ToggleGroup.h"

#include <algorithm>

#include "platform/ui/Toggle.h"

namespace engine {

bool ToggleGroup::AnyTogglesOn() const { return ActiveToggle() != nullptr; }

Toggle* ToggleGroup::ActiveToggle() const {
  for (Toggle* t : mToggles)
    if (t->IsOn()) return t;
  return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  ++mSwitchOffDepth;
  // By index: a handler may join or leave toggles while we go.
  for (std::size_t i = 0; i < mToggles.size(); ++i) mToggles[i]->Set(false, notify);
  --mSwitchOffDepth;
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
  ++mSwitchOffDepth;
  for (std::size_t i = 0; i < mToggles.size(); ++i)
    if (mToggles[i] != on) mToggles[i]->Set(false, notify);
  --mSwitchOffDepth;
}

void ToggleGroup::Register(Toggle* t) {
  if (std::find(mToggles.begin(), mToggles.end(), t) == mToggles.end()) mToggles.push_back(t);
}

void ToggleGroup::Unregister(Toggle* t) { std::erase(mToggles, t); }

void ToggleGroup::OnDestroy() {
  // The back pointer is cleared directly, since SetGroup would erase from the list being walked.
  for (Toggle* t : mToggles) t->mGroup = nullptr;
  mToggles.clear();
}

}  // namespace engine
