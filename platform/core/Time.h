#pragma once
// Frame timing of one scene. Scaled time follows the global time scale (0 while a
// full-screen advertisement is open); unscaled time always follows the clock.
#include <cstdint>

namespace engine {

struct Time {
  static constexpr int SLEEP_NEVER = -1;
  static constexpr int SLEEP_SYSTEM = -2;

  float DeltaTime = 0.0f;          // scaled
  float UnscaledDeltaTime = 0.0f;  // real
  double TimeSinceStart = 0.0;     // scaled seconds since the scene started
  double UnscaledTime = 0.0;       // real seconds since the scene started
  float TimeScale = 1.0f;
  float FixedDeltaTime = 0.02f;          // step of FixedUpdate, scaled
  float MaximumDeltaTime = 1.0f / 3.0f;  // a hitch never advances the world by more
  std::int64_t FrameCount = 0;
  int TargetFrameRate = -1;         // -1: platform default
  int SleepTimeout = SLEEP_SYSTEM;  // applied by the desktop backend

  void Advance(float realDelta) {
    if (realDelta < 0.0f) realDelta = 0.0f;
    if (realDelta > MaximumDeltaTime) realDelta = MaximumDeltaTime;
    UnscaledDeltaTime = realDelta;
    DeltaTime = realDelta * TimeScale;
    UnscaledTime += realDelta;
    TimeSinceStart += DeltaTime;
    ++FrameCount;
  }
};

}  // namespace engine
