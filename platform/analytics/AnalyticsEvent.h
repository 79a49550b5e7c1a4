#pragma once
// One recorded analytics event, as the sink keeps it in memory for tests, the
// run report and the debug console.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/analytics/AnalyticsParam.h"

namespace engine {

struct AnalyticsEvent {
  std::uint64_t Sequence = 0;  // 1 for the first event since the sink was cleared
  double UnixTime = 0.0;       // wall-clock seconds, UTC
  std::string Service;
  std::string Event;
  std::optional<int> Level;
  AnalyticsParams Params;

  // The parameter under key, or null.
  const AnalyticsValue* Param(std::string_view key) const {
    for (const auto& p : Params)
      if (p.Key == key) return &p.Value;
    return nullptr;
  }
};

}  // namespace engine
