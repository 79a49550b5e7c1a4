#pragma once
#include "core/CustomBehaviour.h"

class Confetti : public CustomBehaviour {
 public:
  void Initialize(GameManager* gameManager) override;
};
