#pragma once
// The saved rewarded-effect levels and the gate-base boost, stored as JSON
// under "AdsData" (Constants::ADS_DATA_KEY). Member order is the stored order.
#include "platform/json/JsonRecord.h"

namespace Kivra::Ads {

struct AdsData {
  int MilestoneRwEffectLevel = 0;
  int GateRwEffectLevel = 0;
  int IncrementalRwEffectLevel = 0;
  // Levels left in the gate-base boost; keeps counting down below 0.
  int GateBaseAfterRwdBoostLevel = 0;
  CP_JSON_FIELDS(MilestoneRwEffectLevel, GateRwEffectLevel, IncrementalRwEffectLevel, GateBaseAfterRwdBoostLevel);
};

}  // namespace Kivra::Ads
