#pragma once
// A floor of grey banknotes: the collector leaves them lying until a stamp of
// the machine wakes them up, so only the notes the machine drives over count.
#include "level/Floor.h"

class FloorPassiveMoney : public Floor {
 public:
  void SpawnMoney() override;
};
