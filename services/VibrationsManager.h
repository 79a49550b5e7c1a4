#pragma once
#include "core/CustomBehaviour.h"

class VibrationsManager : public CustomBehaviour {
 public:
  void Initialize(GameManager* gameManager) override;
};
