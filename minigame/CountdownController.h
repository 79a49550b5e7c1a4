#pragma once
#include "core/CustomBehaviour.h"

class CountdownController : public CustomBehaviour {
 public:
  void Initialize(GameManager* gameManager) override;
};
