#pragma once
// The social network's milestone counters, stored as JSON under
// "FacebookData" (Constants::FACEBOOK_DATA_KEY). Member order is the stored order.
#include <vector>

#include "platform/json/JsonRecord.h"

struct FacebookData {
  int InterWatchedCount = 0;        // interstitials shown, ever
  int RwdWatchedCount = 0;          // rewarded videos shown, ever
  float TimeSpendInSeconds = 0.0f;  // play time counted towards the time events
  int TimeSpendInMinutes = 0;       // whole minutes of it
  std::vector<int> SendList;        // minute marks already reported
  CP_JSON_FIELDS(InterWatchedCount, RwdWatchedCount, TimeSpendInSeconds, TimeSpendInMinutes, SendList);
};
