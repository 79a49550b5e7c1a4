#pragma once
// The process-wide haptics device. Every pulse is recorded in memory (the last
// HISTORY pulses, and a count per kind for the whole run), logged at debug
// level, and handed to the installed output when there is one. Whether a pulse
// should play at all (the player's vibration switch) is the caller's business.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "platform/haptics/HapticKind.h"
#include "platform/haptics/HapticOutput.h"
#include "platform/haptics/HapticPulse.h"
#include "platform/haptics/HapticSegment.h"

namespace engine {

class Haptics {
 public:
  static constexpr std::size_t HISTORY = 256;

  static Haptics& Instance();

  Haptics();
  Haptics(const Haptics&) = delete;
  Haptics& operator=(const Haptics&) = delete;

  // A preset pulse (light or medium impact, warning, failure).
  void Play(HapticKind kind);
  // The device's plain vibration.
  void Vibrate() { Play(HapticKind::Vibrate); }

  // The feel of each kind: impacts are one short tap, a warning two taps, a
  // failure three, the plain vibration a long full-strength buzz.
  static std::span<const HapticSegment> Pattern(HapticKind kind);

  // Not owned; null removes it.
  void Install(HapticOutput* output) { mOutput = output; }
  HapticOutput* Output() const { return mOutput; }
  // Seconds used to stamp pulses; by default real seconds since start-up. The
  // headless game can hand in its frame clock.
  void SetClock(std::function<double()> clock);

  // --- what played ---
  // Oldest first, at most HISTORY.
  std::vector<HapticPulse> Pulses() const;
  const HapticPulse* Last() const;
  std::size_t Count(HapticKind kind) const;
  std::size_t Total() const { return mTotal; }
  void Clear();

 private:
  std::array<HapticPulse, HISTORY> mRing{};
  std::size_t mHead = 0;  // next slot to write
  std::size_t mSize = 0;
  std::array<std::size_t, HAPTIC_KIND_COUNT> mCounts{};
  std::size_t mTotal = 0;
  std::uint64_t mSequence = 0;
  HapticOutput* mOutput = nullptr;
  std::function<double()> mClock;
};

}  // namespace engine
