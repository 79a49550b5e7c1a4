#pragma once
// Plays haptic patterns on a rumble device when one is plugged in: a game
// controller's rumble motors, else any joystick SDL can rumble (SDL_Haptic).
// Segments of a pattern start at their delays; Update runs them from the
// window loop. Without a device pulses are only recorded by Haptics.
#include <SDL2/SDL.h>

#include <vector>

#include "platform/haptics/HapticOutput.h"

namespace engine {

class RumbleHapticOutput : public HapticOutput {
 public:
  RumbleHapticOutput() = default;
  ~RumbleHapticOutput() override;
  RumbleHapticOutput(const RumbleHapticOutput&) = delete;
  RumbleHapticOutput& operator=(const RumbleHapticOutput&) = delete;

  // Starts the controller subsystems and opens what is plugged in.
  void Open();
  // Follows devices being plugged in and out.
  void HandleEvent(const SDL_Event& e);
  // Starts the segments that are due at `now` (seconds, SDL's clock).
  void Update(double now);

  void Pulse(HapticKind kind, std::span<const HapticSegment> pattern) override;
  bool HasDevice() const { return !mControllers.empty() || !mHaptics.empty(); }
  std::size_t Pending() const { return mPending.size(); }

 private:
  struct Due {
    double Time;
    float Strength;
    float Duration;
  };
  void Rumble(float strength, float seconds);
  void OpenDevice(int index);
  static double Now();

  bool mStarted = false;
  std::vector<SDL_GameController*> mControllers;
  std::vector<SDL_Haptic*> mHaptics;
  std::vector<Due> mPending;
};

}  // namespace engine
