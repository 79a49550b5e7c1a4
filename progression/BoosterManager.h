#pragma once
#include "core/CustomBehaviour.h"

class BoosterManager : public CustomBehaviour {
 public:
  void Initialize(GameManager* gameManager) override;
};
