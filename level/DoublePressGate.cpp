#include "level/DoublePressGate.h"

#include "level/Level.h"

void DoublePressGate::OnDeSpawn() {
  if (Level && Level->DoublePressGate == this) Level->DoublePressGate = nullptr;
  Level = nullptr;
}
