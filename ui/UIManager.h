#pragma once
#include "core/CustomBehaviour.h"

class UIManager : public CustomBehaviour {
 public:
  void Initialize(GameManager* gameManager) override;
};
