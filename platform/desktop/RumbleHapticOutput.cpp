/*
 * Turns haptic patterns into timed rumble on the open SDL devices. Pulse puts the segments in a
 * queue with absolute start times, and Update, called regularly with the same clock, sends those
 * that are due to each device. Open has to start SDL's subsystems first; until then device events
 * are ignored.
 */
#include "platform/desktop/RumbleHapticOutput.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "platform/haptics/Haptics.h"

namespace engine {

RumbleHapticOutput::~RumbleHapticOutput() {
  // Haptics must not keep a pointer to a destroyed output, but another output installed since then
  // stays in place.
  if (Haptics::Instance().Output() == this) Haptics::Instance().Install(nullptr);
  for (SDL_GameController* c : mControllers) SDL_GameControllerClose(c);
  for (SDL_Haptic* h : mHaptics) SDL_HapticClose(h);
  if (mStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC);
}

double RumbleHapticOutput::Now() { return static_cast<double>(SDL_GetTicks64()) / 1000.0; }

void RumbleHapticOutput::Open() {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC) != 0) {
    spdlog::info("RumbleHapticOutput : no controller support ({})", SDL_GetError());
    return;
  }
  mStarted = true;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenDevice(i);
  mPending.reserve(16);
}

void RumbleHapticOutput::OpenDevice(int index) {
  // A game controller without rumble is closed again and gets a second chance as a plain haptic
  // device.
  if (SDL_IsGameController(index)) {
    if (SDL_GameController* c = SDL_GameControllerOpen(index)) {
      if (SDL_GameControllerHasRumble(c)) {
        mControllers.push_back(c);
        spdlog::info("RumbleHapticOutput : rumble on {}", SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "?");
        return;
      }
      SDL_GameControllerClose(c);
    }
  }
  if (SDL_Haptic* h = SDL_HapticOpen(index)) {
    if (SDL_HapticRumbleSupported(h) && SDL_HapticRumbleInit(h) == 0) {
      mHaptics.push_back(h);
      return;
    }
    SDL_HapticClose(h);
  }
}

void RumbleHapticOutput::HandleEvent(const SDL_Event& e) {
  if (!mStarted) return;
  // SDL gives a device index when a controller is added but an instance id when one is removed,
  // hence the lookup through the joystick below.
  if (e.type == SDL_CONTROLLERDEVICEADDED) {
    OpenDevice(e.cdevice.which);
  } else if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
    std::erase_if(mControllers, [&](SDL_GameController* c) {
      SDL_Joystick* j = SDL_GameControllerGetJoystick(c);
      if (j && SDL_JoystickInstanceID(j) == e.cdevice.which) {
        SDL_GameControllerClose(c);
        return true;
      }
      return false;
    });
  }
}

void RumbleHapticOutput::Pulse(HapticKind, std::span<const HapticSegment> pattern) {
  // Nothing is queued without a device, so old pulses don't start when one is plugged in later.
  if (!HasDevice()) return;
  const double now = Now();
  for (const HapticSegment& s : pattern) mPending.push_back({now + s.Delay, s.Strength, s.Duration});
  // Segments without a delay start at once instead of waiting for the next window loop. At 10.0 s,
  // a delay of 0.2 waits until 10.2.
  Update(now);
}

void RumbleHapticOutput::Rumble(float strength, float seconds) {
  // Rounds to the nearest millisecond, and a negative time counts as zero: 0.0006 s becomes 1 ms.
  const auto ms = static_cast<Uint32>(std::max(seconds, 0.0f) * 1000.0f + 0.5f);
  const auto level = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 65535.0f);
  for (SDL_GameController* c : mControllers) SDL_GameControllerRumble(c, level, level, ms);
  for (SDL_Haptic* h : mHaptics) SDL_HapticRumblePlay(h, std::clamp(strength, 0.0f, 1.0f), ms);
}

void RumbleHapticOutput::Update(double now) {
  if (mPending.empty()) return;
  for (std::size_t i = 0; i < mPending.size();) {
    if (mPending[i].Time <= now) {
      Rumble(mPending[i].Strength, mPending[i].Duration);
      // The last entry fills the gap, so i stays where it is to check that entry next.
      mPending[i] = mPending.back();
      mPending.pop_back();
    } else {
      ++i;
    }
  }
}

}  // namespace engine
