#pragma once
// Where pulses go on a device that can feel them. A desktop backend installs
// one that drives a game controller's rumble; without one, pulses are only
// recorded and logged.
#include <span>

#include "platform/haptics/HapticKind.h"
#include "platform/haptics/HapticSegment.h"

namespace engine {

class HapticOutput {
 public:
  virtual ~HapticOutput() = default;
  // pattern is the kind's preset (Haptics::Pattern), timed from now.
  virtual void Pulse(HapticKind kind, std::span<const HapticSegment> pattern) = 0;
};

}  // namespace engine
