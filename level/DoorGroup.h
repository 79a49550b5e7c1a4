#pragma once
// Gates that stand side by side: driving through one greys out the others. The
// level initialises the gates; the group only links them.
#include <vector>

#include "core/CustomBehaviour.h"

class Door;

class DoorGroup : public CustomBehaviour {
 public:
  std::vector<Door*> doors;  // set in the scene; each gate's ParentGroup points back here

  // Greys out every listed gate other than door.
  void DeActiveGroup(Door* door);
};
