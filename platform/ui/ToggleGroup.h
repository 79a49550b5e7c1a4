#pragma once
// Makes its toggles mutually exclusive (see Toggle). Toggles belong to the group
// from SetGroup on, whether or not they are active, so a hidden tab keeps its
// place in the choice.
#include <vector>

#include "platform/core/Component.h"

namespace engine {

class Toggle;

class ToggleGroup : public Component {
 public:
  bool AllowSwitchOff = false;

  const std::vector<Toggle*>& Toggles() const { return mToggles; }
  bool AnyTogglesOn() const;
  // The first toggle that is on, or null.
  Toggle* ActiveToggle() const;
  // Turns every toggle off, even when the group does not allow switching off.
  void SetAllTogglesOff(bool notify = true);
  // Turns every toggle but `on` off.
  void NotifyToggleOn(Toggle* on, bool notify = true);

  void OnDestroy() override;

 private:
  friend class Toggle;
  void Register(Toggle* t);
  void Unregister(Toggle* t);

  std::vector<Toggle*> mToggles;
  int mSwitchOffDepth = 0;  // > 0 while the group itself turns toggles off
};

}  // namespace engine
