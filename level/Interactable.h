#pragma once
// Base of the level furniture the level drives: gates, knives, saws, floors,
// trampolines and enemy pipes. The level finds every Interactable below its
// node, initialises each once, activates each when the level is activated and
// deactivates each when it is deactivated. Here the hooks do nothing; each kind
// of furniture brings its own behaviour.
//
// The gate hooks (ResetForReUse, ActivateDoublePress, DeactivateDoublePress) sit
// on the base as no-ops so that the level can drive "every gate among its
// interactables" without asking each object what it is: gates override them,
// everything else ignores them.
#include "core/CustomBehaviour.h"

class Interactable : public CustomBehaviour {
 public:
  // The CustomBehaviour set-up; kinds that override call it first.
  void Initialize(GameManager* gameManager) override { CustomBehaviour::Initialize(gameManager); }
  virtual void Activate() {}
  virtual void Deactivate() {}

  // --- gates only ---
  // Back to the locked state with a freshly computed price.
  virtual void ResetForReUse() {}
  // The double-press booster raises or restores the price.
  virtual void ActivateDoublePress() {}
  virtual void DeactivateDoublePress() {}
};
