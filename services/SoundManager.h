#pragma once
#include "core/CustomBehaviour.h"

class SoundManager : public CustomBehaviour {
 public:
  void Initialize(GameManager* gameManager) override;
};
