/*
 * Holds the single shared ScreenMetrics, created on first use.
 */
#include "platform/ads/ScreenMetrics.h"

namespace engine {

ScreenMetrics& ScreenMetrics::Current() {
  static ScreenMetrics metrics;
  return metrics;
}

}  // namespace engine
