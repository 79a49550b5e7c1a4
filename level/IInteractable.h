#pragma once
// What a moving obstacle offers whoever drives it: switched on, switched off,
// and touched.
class IInteractable {
 public:
  virtual ~IInteractable() = default;

  virtual void Activate() = 0;
  virtual void Deactivate() = 0;
  virtual void Interacted() = 0;
};
