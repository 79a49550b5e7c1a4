#pragma once
#include "core/CustomBehaviour.h"

class DebuggingManager : public CustomBehaviour {
 public:
  void Initialize(GameManager* gameManager) override;
};
