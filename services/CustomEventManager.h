#pragma once
#include "core/CustomBehaviour.h"

class CustomEventManager : public CustomBehaviour {
 public:
  void Initialize(GameManager* gameManager) override;
};
