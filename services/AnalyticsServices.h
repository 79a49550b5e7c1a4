#pragma once
// Service names under which each outside analytics service's events reach the
// analytics sink (and <data-dir>/analytics.jsonl).
#include <string_view>

#include "platform/analytics/AnalyticsSink.h"

struct AnalyticsServices {
  AnalyticsServices() = delete;

  // The publisher's analytics SDK.
  static constexpr std::string_view PUBLISHER = engine::PUBLISHER_ANALYTICS_SERVICE;
  // The analytics and crash-reporting SDK.
  static constexpr std::string_view FIREBASE = "Firebase";
  // The social network's app-events SDK.
  static constexpr std::string_view FACEBOOK = "Facebook";
  // The attribution service.
  static constexpr std::string_view ATTRIBUTION = "Attribution";
};
