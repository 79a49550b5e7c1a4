#pragma once
#include "core/CustomBehaviour.h"

class FacebookEventManager : public CustomBehaviour {
 public:
  void Initialize(GameManager* gameManager) override;
};
