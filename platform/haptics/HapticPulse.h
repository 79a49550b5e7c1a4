#pragma once
// A pulse that was played, as Haptics records it.
#include <cstdint>

#include "platform/haptics/HapticKind.h"

namespace engine {

struct HapticPulse {
  HapticKind Kind = HapticKind::LightImpact;
  double Time = 0.0;           // seconds on the Haptics clock
  std::uint64_t Sequence = 0;  // 1 for the first pulse since the last Clear
};

}  // namespace engine
