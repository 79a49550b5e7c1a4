#pragma once
// Starts the debug console for testers when the remote switch "IsTovrinOn" is
// on, and tells the console's options which scene holds the game.
#include "core/CustomBehaviour.h"

class DebuggingManager : public CustomBehaviour {
 public:
  void Initialize(GameManager* gameManager) override;
  void OnDestroy() override;
};
