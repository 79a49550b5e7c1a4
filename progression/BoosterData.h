#pragma once
// The saved purchase counts of the boosters, one per booster in the booster
// manager's list order: how many times each was bought through its button.
#include <vector>

#include "platform/json/JsonRecord.h"

struct BoosterData {
  std::vector<int> Levels;

  CP_JSON_FIELDS(Levels);
};
