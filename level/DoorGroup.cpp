/*
 * Walks the linked gates and deactivates each one except the gate passed in, skipping empty
 * entries.
 */
#include "level/DoorGroup.h"

#include "level/Door.h"

void DoorGroup::DeActiveGroup(Door* door) {
  for (Door* other : doors)
    if (other && other != door) other->DeactivateGate(false);
}
