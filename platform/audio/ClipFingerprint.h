#pragma once
// A cheap summary of how a clip sounds: its length, loudness, brightness (zero
// crossings per second: high for tones of high pitch and for noise) and the
// shape of its loudness over time. Two clips that a player would tell apart
// differ in at least one of these clearly.
#include <array>

#include "platform/audio/AudioClip.h"

namespace engine {

struct ClipFingerprint {
  static constexpr int BINS = 8;

  float Length = 0.0f;                 // seconds
  float Rms = 0.0f;                    // whole clip
  float Peak = 0.0f;                   // largest absolute sample
  float CrossingsPerSecond = 0.0f;     // sign changes per second
  std::array<float, BINS> Envelope{};  // RMS of each eighth, divided by the loudest eighth

  static ClipFingerprint Of(const AudioClip& clip);
  // 0 for identical summaries; about 0.1 or more for clips that sound different.
  float DistanceTo(const ClipFingerprint& other) const;
};

}  // namespace engine
