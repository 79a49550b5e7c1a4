#pragma once
// The silo beside a milestone: one part lights up per silo level reached.
#include <vector>

#include "core/CustomBehaviour.h"

class Silo : public CustomBehaviour {
 public:
  std::vector<engine::Node*> Levels;  // one node per silo level (set in the scene)

  // Part i is shown exactly when i < level.
  void SetLevel(int level);
};
