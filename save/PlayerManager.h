#pragma once
#include "core/CustomBehaviour.h"

class PlayerManager : public CustomBehaviour {
 public:
  void Initialize(GameManager* gameManager) override;
};
