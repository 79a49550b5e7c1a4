#pragma once
// The spinning knife: its blade turns about its own x axis while the level is
// active. Every activation starts one turn and every deactivation stops it, so
// a level played again and again never stacks turns on the blade.
#include "level/Interactable.h"
#include "platform/tween/Tween.h"

class Obstacle : public Interactable {
 public:
  // --- set in the scene ---
  engine::Node* Knife = nullptr;
  float RotateTime = 4.0f;  // seconds per turn

  // One endless linear turn of 360 degrees every RotateTime seconds (an earlier
  // one still running is stopped first).
  void Activate() override;
  void Deactivate() override;

  bool IsTurning() const { return mTween.IsActive(); }

 private:
  engine::Tween mTween;
};
