#pragma once
// One buzz of a haptic pattern, for a backend that drives a rumble motor.
namespace engine {

struct HapticSegment {
  float Delay = 0.0f;     // seconds after the pulse started
  float Strength = 0.0f;  // 0..1
  float Duration = 0.0f;  // seconds
};

}  // namespace engine
