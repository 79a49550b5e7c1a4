/*
 * Plays pulses on a local haptics object and compares what it keeps with what it passes to an
 * installed device. The history is limited in length while the counters cover the whole run, so
 * the two are checked separately.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/haptics/Haptics.h"

namespace {

struct Rumble : engine::HapticOutput {
  struct Call {
    engine::HapticKind Kind;
    std::size_t Segments;
    float Total;
  };
  std::vector<Call> Calls;
  void Pulse(engine::HapticKind kind, std::span<const engine::HapticSegment> pattern) override {
    float end = 0.0f;
    // Delay counts from the start of the pattern, so the total is the latest end, not a sum: taps
    // at 0 and 0.2 s lasting 0.1 s each give 0.3.
    for (const auto& s : pattern) end = std::max(end, s.Delay + s.Duration);
    Calls.push_back({kind, pattern.size(), end});
  }
};

}  // namespace

TEST(Haptics, RecordsEachPulseWithItsTimeAndHandsItToTheDevice) {
  engine::Haptics h;
  double now = 10.0;
  h.SetClock([&] { return now; });
  Rumble rumble;
  h.Install(&rumble);
  h.Play(engine::HapticKind::LightImpact);
  now = 10.5;
  h.Play(engine::HapticKind::Failure);
  h.Vibrate();

  const auto pulses = h.Pulses();
  ASSERT_EQ(pulses.size(), 3u);
  EXPECT_EQ(pulses[0].Kind, engine::HapticKind::LightImpact);
  EXPECT_DOUBLE_EQ(pulses[0].Time, 10.0);
  EXPECT_EQ(pulses[1].Kind, engine::HapticKind::Failure);
  EXPECT_DOUBLE_EQ(pulses[1].Time, 10.5);
  EXPECT_EQ(pulses[2].Kind, engine::HapticKind::Vibrate);

  ASSERT_EQ(rumble.Calls.size(), 3u);
  EXPECT_EQ(rumble.Calls[0].Segments, 1u);
  EXPECT_EQ(rumble.Calls[1].Segments, 3u);  // failure: three taps
  // The plain vibration is the long one.
  EXPECT_GT(rumble.Calls[2].Total, rumble.Calls[0].Total * 5.0f);
  EXPECT_EQ(engine::Haptics::Pattern(engine::HapticKind::Warning).size(), 2u);

  // Without a device the pulse is still recorded: the total rises to 4 while the device stays at 3
  // calls.
  h.Install(nullptr);
  h.Play(engine::HapticKind::MediumImpact);
  EXPECT_EQ(rumble.Calls.size(), 3u);
  EXPECT_EQ(h.Total(), 4u);
}

TEST(Haptics, ALongRunKeepsTheLatestPulsesAndEveryCount) {
  engine::Haptics h;
  // Multiples of three from 0 to 297 make 100 medium pulses and leave 200 light ones.
  for (int i = 0; i < 300; ++i) h.Play(i % 3 == 0 ? engine::HapticKind::MediumImpact : engine::HapticKind::LightImpact);
  const auto pulses = h.Pulses();
  ASSERT_EQ(pulses.size(), engine::Haptics::HISTORY);
  // Sequence numbers start at 1 and go on counting when old entries drop out.
  EXPECT_EQ(pulses.front().Sequence, 300u - engine::Haptics::HISTORY + 1);
  EXPECT_EQ(pulses.back().Sequence, 300u);
  EXPECT_EQ(h.Count(engine::HapticKind::MediumImpact), 100u);
  EXPECT_EQ(h.Count(engine::HapticKind::LightImpact), 200u);
  EXPECT_EQ(h.Last()->Sequence, 300u);
  h.Clear();
  EXPECT_EQ(h.Total(), 0u);
  EXPECT_EQ(h.Last(), nullptr);
}
