#pragma once
// The merge upgrade as saved in PlayerData.
#include <string>
#include <vector>

#include "platform/json/JsonRecord.h"

struct IncrementalMergeData {
  std::string Name;
  int Level = 1;  // upgrades start at level 1
  int InitialCost = 0;
  bool UseMultiplier = false;
  float Multiplier = 1.0f;
  std::vector<int> CostList;

  CP_JSON_FIELDS(Name, Level, InitialCost, UseMultiplier, Multiplier, CostList);
};
