#pragma once
#include "core/CustomBehaviour.h"

class InputManager : public CustomBehaviour {
 public:
  void Initialize(GameManager* gameManager) override;
};
