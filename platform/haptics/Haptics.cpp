/*
 * Records pulses in a fixed ring and hands them to the installed output. Play checks the kind,
 * stamps the pulse from the clock, stores it at mHead, updates the counts and only then forwards
 * it, so the output sees a record that is already complete. Pulses and Last find their slots by
 * counting back from mHead.
 */
#include "platform/haptics/Haptics.h"

#include <spdlog/spdlog.h>

#include <chrono>

namespace engine {

namespace {
constexpr HapticSegment LIGHT[] = {{0.0f, 0.35f, 0.02f}};
constexpr HapticSegment MEDIUM[] = {{0.0f, 0.65f, 0.04f}};
constexpr HapticSegment WARNING[] = {{0.0f, 0.7f, 0.06f}, {0.12f, 0.7f, 0.06f}};
constexpr HapticSegment FAILURE[] = {{0.0f, 0.9f, 0.06f}, {0.1f, 0.9f, 0.06f}, {0.2f, 1.0f, 0.12f}};
constexpr HapticSegment VIBRATE[] = {{0.0f, 1.0f, 0.4f}};

double SteadySeconds() {
  // The origin is set on the first call, so the first reading is close to zero.
  static const auto start = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
}  // namespace

Haptics& Haptics::Instance() {
  static Haptics haptics;
  return haptics;
}

Haptics::Haptics() : mClock(SteadySeconds) {}

void Haptics::SetClock(std::function<double()> clock) { mClock = clock ? std::move(clock) : SteadySeconds; }

std::span<const HapticSegment> Haptics::Pattern(HapticKind kind) {
  switch (kind) {
    case HapticKind::LightImpact:
      return LIGHT;
    case HapticKind::MediumImpact:
      return MEDIUM;
    case HapticKind::Warning:
      return WARNING;
    case HapticKind::Failure:
      return FAILURE;
    case HapticKind::Vibrate:
      return VIBRATE;
  }
  return {};
}

void Haptics::Play(HapticKind kind) {
  const int k = static_cast<int>(kind);
  // Also keeps the index into mCounts in range.
  if (k < 0 || k >= HAPTIC_KIND_COUNT) {
    spdlog::warn("Haptics: unknown pulse kind {}", k);
    return;
  }
  HapticPulse& p = mRing[mHead];
  p.Kind = kind;
  p.Time = mClock();
  p.Sequence = ++mSequence;
  mHead = (mHead + 1) % HISTORY;
  if (mSize < HISTORY) ++mSize;
  ++mCounts[k];
  ++mTotal;
  spdlog::debug("Haptics: {} at {:.3f}", ToString(kind), p.Time);
  if (mOutput) mOutput->Pulse(kind, Pattern(kind));
}

std::vector<HapticPulse> Haptics::Pulses() const {
  std::vector<HapticPulse> out;
  out.reserve(mSize);
  // HISTORY is added first so the unsigned subtraction cannot wrap. With a full ring and mHead at
  // 3 this gives 3, the oldest slot and the next to be overwritten.
  const std::size_t first = (mHead + HISTORY - mSize) % HISTORY;
  for (std::size_t i = 0; i < mSize; ++i) out.push_back(mRing[(first + i) % HISTORY]);
  return out;
}

const HapticPulse* Haptics::Last() const {
  if (mSize == 0) return nullptr;
  return &mRing[(mHead + HISTORY - 1) % HISTORY];
}

std::size_t Haptics::Count(HapticKind kind) const {
  const int k = static_cast<int>(kind);
  return k >= 0 && k < HAPTIC_KIND_COUNT ? mCounts[k] : 0;
}

// Old entries stay in the ring but are out of reach while mSize is 0; the output and clock are
// kept.
void Haptics::Clear() {
  mHead = 0;
  mSize = 0;
  mCounts.fill(0);
  mTotal = 0;
  mSequence = 0;
}

}  // namespace engine
