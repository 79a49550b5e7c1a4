#pragma once
#include "core/CustomBehaviour.h"

class GameOptions;

// One input mechanic of the run; GameOptions deactivates all, then initialises
// the chosen one.
class GameMechanic : public CustomBehaviour {
 public:
  using CustomBehaviour::Initialize;
  GameOptions* GetGameOptions() const { return mGameOptions; }

  // Keeps the owner and takes its GameManager.
  virtual void Initialize(GameOptions* gameOptions);
  virtual void InitializeCustomOptions() {}
  virtual void Deactivate() {}

 protected:
  GameOptions* mGameOptions = nullptr;
};
