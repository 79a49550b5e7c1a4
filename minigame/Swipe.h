#pragma once
#include "minigame/GameMechanic.h"

// A mechanic without data of its own: the runner's steering does the work.
class Swipe : public GameMechanic {
 public:
  using GameMechanic::Initialize;
  void Initialize(GameOptions* gameOptions) override;
  void InitializeCustomOptions() override;
};
