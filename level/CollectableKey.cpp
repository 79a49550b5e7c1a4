#include "level/CollectableKey.h"

#include "level/Level.h"

void CollectableKey::OnDeSpawn() {
  if (Level && Level->CollectableKey == this) Level->CollectableKey = nullptr;
  Level = nullptr;
}
