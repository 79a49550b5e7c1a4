#pragma once
// What the machine needs of a gate (a Door): its payment area is stamped from
// above, and the machine's volume tells it when the machine drives through. The
// gate class implements this next to its Interactable base; the stamp finds it
// on the payment area's node or above it.
#include "core/enums/GateType.h"

class IStampableGate {
 public:
  virtual ~IStampableGate() = default;

  virtual GateType GetGateType() const = 0;
  // Unlocked: the price is paid, and passing the gate applies its value.
  virtual bool GetCanInteract() const = 0;
  // A stamp over the payment area: pays the price, or raises the value once unlocked.
  virtual void UpdateValue(int effect, int endValue) = 0;
  // The stripes from lineIndex - 1 down to the gate ripple in turn.
  virtual void PunchAnim(int lineIndex) = 0;
  // The machine drove through the gate.
  virtual void Interacted() = 0;
};
