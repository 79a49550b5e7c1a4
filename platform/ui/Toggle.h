#pragma once
// An on/off switch. A click flips IsOn and raises OnValueChanged with the new
// state. CheckGraphic (the checkmark) is shown only while on. In a ToggleGroup at
// most one toggle is on: turning one on turns the others off (they raise their
// OnValueChanged first), and unless the group allows switching off, the one that
// is on cannot be turned off by clicking it.
#include "platform/core/Event.h"
#include "platform/ui/IPointerClickHandler.h"
#include "platform/ui/Selectable.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  Event<bool> OnValueChanged;
  Graphic* CheckGraphic = nullptr;

  bool IsOn() const { return mIsOn; }
  void SetIsOn(bool on) { Set(on, true); }
  // Changes the state (and the group) without raising OnValueChanged.
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }

  ToggleGroup* Group() const { return mGroup; }
  // Joins a group (null leaves it). A toggle that is on turns the others off.
  void SetGroup(ToggleGroup* group);

  void OnPointerClick(const PointerEventData& eventData) override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void ShowCheck();

  bool mIsOn = false;
  ToggleGroup* mGroup = nullptr;
};

}  // namespace engine
