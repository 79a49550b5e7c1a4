#pragma once
// One money-gun upgrade of the level-end panel as saved in PlayerData; the same
// fields as IncrementalData with its own type enumeration.
#include <string>
#include <vector>

#include "core/enums/IncrementalUpdateType.h"
#include "core/enums/LevelEndIncrementalTypes.h"
#include "platform/json/JsonRecord.h"

struct LevelEndIncrementalData {
  std::string Name;
  LevelEndIncrementalTypes Type = LevelEndIncrementalTypes::FirePower;
  int Level = 1;      // upgrades start at level 1
  int MaxLevel = -1;  // -1: no limit
  int InitialCost = 0;
  ::IncrementalUpdateType IncrementalUpdateType = ::IncrementalUpdateType::Multiplier;
  float Multiplier = 1.0f;
  float Increase = 0.0f;
  std::vector<int> CostList;

  CP_JSON_FIELDS(Name, Type, Level, MaxLevel, InitialCost, IncrementalUpdateType, Multiplier, Increase, CostList);
};
