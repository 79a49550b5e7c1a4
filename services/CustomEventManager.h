#pragma once
#include "core/CustomBehaviour.h"

class CustomEventManager : public CustomBehaviour {
 public:
  void Initialize(GameManager* gameManager) override;

  // "mini_game_fill_status" on level completion: 2 best, 1 average, 0 below average.
  void SendMiniGameFillStatusEvent(int status);
};
