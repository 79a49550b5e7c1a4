#pragma once
// One entry of the pool's template list, as a level designer fills it.
#include "core/enums/ObjectTypes.h"
#include "platform/core/Template.h"

struct PoolPrefab {
  // The template copied to make new pooled objects.
  engine::Template Prefab;
  // The kind the entry serves. Lookups go by the entry's place in the list, not by
  // this field: it documents the entry.
  ObjectTypes ObjectType = ObjectTypes::Money;
  // Copies made at start-up; also the initial capacity of the pool of its class.
  int InitialPoolSize = 0;
};
