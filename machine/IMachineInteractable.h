#pragma once
// Level objects the machine's volume touches and that react by themselves:
// the key, pipe and money pick-ups, the double-press gate and the trampoline.
// Each implements this next to its own base.
class IMachineInteractable {
 public:
  virtual ~IMachineInteractable() = default;

  virtual void OnInteract() = 0;
};
