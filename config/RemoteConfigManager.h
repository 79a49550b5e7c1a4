#pragma once
#include "core/CustomBehaviour.h"

class RemoteConfigManager : public CustomBehaviour {
 public:
  void Initialize(GameManager* gameManager) override;
};
