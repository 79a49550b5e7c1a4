#pragma once
// The pulses a phone's haptics library offers: the preset impact and
// notification patterns the game uses, and the device's plain vibration.
#include <string_view>

namespace engine {

enum class HapticKind : int {
  LightImpact = 0,
  MediumImpact = 1,
  Warning = 2,
  Failure = 3,
  Vibrate = 4,  // the plain, long vibration of the device
};

inline constexpr int HAPTIC_KIND_COUNT = 5;

constexpr std::string_view ToString(HapticKind kind) {
  switch (kind) {
    case HapticKind::LightImpact:
      return "LightImpact";
    case HapticKind::MediumImpact:
      return "MediumImpact";
    case HapticKind::Warning:
      return "Warning";
    case HapticKind::Failure:
      return "Failure";
    case HapticKind::Vibrate:
      return "Vibrate";
  }
  return {};
}

}  // namespace engine
