#pragma once
// One between-level upgrade as saved in PlayerData. The cost fields are the
// definition it was created from; prices themselves come from the remote
// pricing coefficients.
#include <string>
#include <vector>

#include "core/enums/IncrementalTypes.h"
#include "core/enums/IncrementalUpdateType.h"
#include "platform/json/JsonRecord.h"

struct IncrementalData {
  std::string Name;
  IncrementalTypes Type = IncrementalTypes::Income;
  int Level = 1;      // upgrades start at level 1
  int MaxLevel = -1;  // -1: no limit
  int InitialCost = 0;
  ::IncrementalUpdateType IncrementalUpdateType = ::IncrementalUpdateType::Multiplier;
  float Multiplier = 1.0f;
  float Increase = 0.0f;
  std::vector<int> CostList;

  CP_JSON_FIELDS(Name, Type, Level, MaxLevel, InitialCost, IncrementalUpdateType, Multiplier, Increase, CostList);
};
