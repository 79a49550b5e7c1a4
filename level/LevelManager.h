#pragma once
#include "core/CustomBehaviour.h"

class LevelManager : public CustomBehaviour {
 public:
  void Initialize(GameManager* gameManager) override;
};
