#pragma once
// Haptic pulses as the phone's vibration (navigator.vibrate). The Web API has
// no strength, so a segment vibrates for its length when it is strong enough
// to be felt and pauses otherwise.
#include "platform/haptics/HapticOutput.h"

namespace engine {

class WebHapticOutput : public HapticOutput {
 public:
  void Pulse(HapticKind kind, std::span<const HapticSegment> pattern) override;
};

}  // namespace engine
