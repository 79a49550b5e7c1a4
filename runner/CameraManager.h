#pragma once
#include "core/CustomBehaviour.h"

class CameraManager : public CustomBehaviour {
 public:
  void Initialize(GameManager* gameManager) override;
};
