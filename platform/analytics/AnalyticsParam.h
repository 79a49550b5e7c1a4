#pragma once
// A named parameter of an analytics event. Events keep their parameters in the
// order the sender gave them, which is also the order written to the log.
#include <string>
#include <vector>

#include "platform/analytics/AnalyticsValue.h"

namespace engine {

struct AnalyticsParam {
  std::string Key;
  AnalyticsValue Value;
};

using AnalyticsParams = std::vector<AnalyticsParam>;

}  // namespace engine
