#pragma once
// The upgrade records a new player's saved record starts from: the level
// designer's definitions of the three main upgrades, the merge upgrade and the
// two level-end upgrades, each list in type order. The scene assembly replaces
// them with the scene's values; the defaults below are a complete, usable set.
#include <vector>

#include "save/IncrementalData.h"
#include "save/IncrementalMergeData.h"
#include "save/LevelEndIncrementalData.h"

struct UpgradeDefinitions {
  std::vector<::IncrementalData> IncrementalDataList;
  ::IncrementalMergeData IncrementalMergeData;
  std::vector<::LevelEndIncrementalData> LevelEndIncrementalDataList;

  static UpgradeDefinitions Defaults() {
    // Every upgrade starts at level 1 without a maximum; the initial costs are
    // the first prices of the default pricing coefficients.
    UpgradeDefinitions d;
    d.IncrementalDataList = {
        {"Income", IncrementalTypes::Income, 1, -1, 1000, IncrementalUpdateType::Multiplier, 1.5f, 0.0f, {}},
        {"Press Count", IncrementalTypes::PressCount, 1, -1, 1200, IncrementalUpdateType::Multiplier, 1.5f, 0.0f, {}},
        {"Starting Money",
         IncrementalTypes::StartingMoney,
         1,
         -1,
         600,
         IncrementalUpdateType::Multiplier,
         1.5f,
         0.0f,
         {}},
    };
    d.IncrementalMergeData = {"Merge", 1, 100, true, 1.5f, {}};
    d.LevelEndIncrementalDataList = {
        {"Fire Power",
         LevelEndIncrementalTypes::FirePower,
         1,
         -1,
         1000,
         IncrementalUpdateType::Multiplier,
         1.5f,
         0.0f,
         {}},
        {"Fire Rate",
         LevelEndIncrementalTypes::FireRate,
         1,
         -1,
         1000,
         IncrementalUpdateType::Multiplier,
         1.5f,
         0.0f,
         {}},
    };
    return d;
  }
};
