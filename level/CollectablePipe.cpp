#include "level/CollectablePipe.h"

#include "level/Level.h"

void CollectablePipe::OnDeSpawn() {
  if (Level && Level->CollectablePipe == this) Level->CollectablePipe = nullptr;
  Level = nullptr;
}
