#pragma once
#include "core/CustomBehaviour.h"

// Turns its node every frame to face away from the camera's mirrored position,
// keeping its own height, so labels read upright from the runner's view.
class Billboard : public CustomBehaviour {
 public:
  void Update() override;
};
