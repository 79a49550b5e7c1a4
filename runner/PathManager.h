#pragma once
#include "core/CustomBehaviour.h"

class PathManager : public CustomBehaviour {
 public:
  void Initialize(GameManager* gameManager) override;
};
