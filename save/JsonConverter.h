#pragma once
#include "core/CustomBehaviour.h"

class JsonConverter : public CustomBehaviour {
 public:
  void Initialize(GameManager* gameManager) override;
};
