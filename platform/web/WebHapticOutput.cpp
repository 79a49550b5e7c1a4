/*
 * Turns a haptic pattern into the on/off list the browser's vibration call takes; strength only
 * decides whether a segment is kept.
 */
#include "platform/web/WebHapticOutput.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/haptics/HapticSegment.h"

namespace engine {

void WebHapticOutput::Pulse(HapticKind, std::span<const HapticSegment> pattern) {
  constexpr float FELT = 0.05f;
  // navigator.vibrate takes alternating on/off lengths in milliseconds from now.
  std::vector<int> lengths;
  float at = 0.0f;
  for (const HapticSegment& s : pattern) {
    // A skipped segment leaves `at` alone, so its time becomes part of the next gap.
    if (s.Strength < FELT || s.Duration <= 0.0f) continue;
    const float gap = std::max(0.0f, s.Delay - at);
    if (lengths.empty()) {
      // The list must start with an "on" length: delay 0.1 and duration 0.05 give 0, 100, 50.
      if (gap > 0.0f) lengths.push_back(0), lengths.push_back(static_cast<int>(std::lround(gap * 1000.0f)));
    } else {
      lengths.push_back(static_cast<int>(std::lround(gap * 1000.0f)));
    }
    lengths.push_back(std::max(1, static_cast<int>(std::lround(s.Duration * 1000.0f))));
    at = std::max(at, s.Delay + s.Duration);
  }
  if (lengths.empty()) return;
  emscripten_vibrate_pattern(lengths.data(), static_cast<int>(lengths.size()));
}

}  // namespace engine
