#pragma once
#include "core/CustomBehaviour.h"

class RewardManager : public CustomBehaviour {
 public:
  void Initialize(GameManager* gameManager) override;
};
