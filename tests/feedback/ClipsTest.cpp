#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/audio/ClipFingerprint.h"
#include "platform/audio/ClipLibrary.h"
#include "services/SoundLibrary.h"

namespace {

const std::vector<std::string> NAMES = {"Click",       "Purchase", "Upgrade", "Countdown", "ReadyGo", "LevelSuccess",
                                        "LevelFinish", "Fail",     "OnFire",  "LevelWin",  "Stamp",   "Shoot"};

engine::ClipFingerprint Print(const engine::ClipLibrary& lib, const std::string& name) {
  const engine::AudioClip* c = lib.Find(name);
  return c ? engine::ClipFingerprint::Of(*c) : engine::ClipFingerprint{};
}

}  // namespace

TEST(SoundLibrary, EveryGameSoundIsAnAudibleClipOfItsOwn) {
  engine::ClipLibrary lib;
  SoundLibrary::EnsureLoaded(lib);
  ASSERT_EQ(lib.Clips().size(), NAMES.size());
  std::vector<engine::ClipFingerprint> prints;
  for (const auto& name : NAMES) {
    const engine::AudioClip* c = lib.Find(name);
    ASSERT_NE(c, nullptr) << name;
    EXPECT_EQ(c->SampleRate, 44100);
    const auto f = engine::ClipFingerprint::Of(*c);
    EXPECT_GT(f.Rms, 0.05f) << name;
    EXPECT_NEAR(f.Peak, 0.85f, 0.01f) << name;
    EXPECT_GT(f.Length, 0.02f) << name;
    EXPECT_LT(f.Length, 2.0f) << name;
    // No click at the end: the last sample is (nearly) silent.
    EXPECT_LT(std::abs(c->Samples.back()), 0.01f) << name;
    prints.push_back(f);
  }
  for (std::size_t a = 0; a < NAMES.size(); ++a)
    for (std::size_t b = a + 1; b < NAMES.size(); ++b)
      EXPECT_GT(prints[a].DistanceTo(prints[b]), 0.15f) << NAMES[a] << " sounds like " << NAMES[b];
}

TEST(SoundLibrary, ClipsSoundLikeWhatTheyAre) {
  engine::ClipLibrary lib;
  SoundLibrary::EnsureLoaded(lib);
  const auto click = Print(lib, "Click"), stamp = Print(lib, "Stamp"), shoot = Print(lib, "Shoot");
  const auto fail = Print(lib, "Fail"), success = Print(lib, "LevelSuccess"), finish = Print(lib, "LevelFinish");
  const auto countdown = Print(lib, "Countdown"), go = Print(lib, "ReadyGo");
  // A button tick is the shortest sound of the game, a fanfare the longest.
  for (const auto& name : NAMES) {
    if (name != "Click") {
      EXPECT_LT(click.Length, Print(lib, name).Length) << name;
    }
    if (name != "LevelFinish") {
      EXPECT_GT(finish.Length, Print(lib, name).Length) << name;
    }
  }
  // The stamp is a low thump that is over fast; the tick and the shot's hiss are bright.
  EXPECT_LT(stamp.Length, 0.25f);
  EXPECT_LT(stamp.CrossingsPerSecond * 4.0f, click.CrossingsPerSecond);
  EXPECT_LT(stamp.CrossingsPerSecond * 4.0f, shoot.CrossingsPerSecond);
  EXPECT_GT(stamp.Envelope[0], stamp.Envelope[4] * 4.0f);
  // The failure buzz sits well below the success jingle.
  EXPECT_LT(fail.CrossingsPerSecond, success.CrossingsPerSecond * 0.6f);
  // "Go!" is higher and longer than the countdown beeps.
  EXPECT_GT(go.CrossingsPerSecond, countdown.CrossingsPerSecond);
  EXPECT_GT(go.Length, countdown.Length * 2.0f);
}

TEST(SoundLibrary, SynthesisIsCheapAndHappensOnce) {
  engine::ClipLibrary lib;
  const auto start = std::chrono::steady_clock::now();
  SoundLibrary::EnsureLoaded(lib);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  RecordProperty("SynthesisMs", std::to_string(ms));
  EXPECT_LT(ms, 100.0);  // a few ms in an optimised build; generous for sanitizer builds
  const float* first = lib.Find("Stamp")->Samples.data();
  SoundLibrary::EnsureLoaded(lib);
  EXPECT_EQ(lib.Clips().size(), NAMES.size());
  EXPECT_EQ(lib.Find("Stamp")->Samples.data(), first);  // not made again
}
