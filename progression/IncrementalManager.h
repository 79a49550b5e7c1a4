#pragma once
#include "core/CustomBehaviour.h"

class IncrementalManager : public CustomBehaviour {
 public:
  void Initialize(GameManager* gameManager) override;
};
