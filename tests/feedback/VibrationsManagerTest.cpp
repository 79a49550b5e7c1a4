/*
 * Follows the vibration switch from the store to the haptic pulses and the analytics events.
 * Single pulses play at once, while the two patterns spread theirs over later frames, so the tests
 * advance the scene and count pulses at chosen moments. Toggling changes the flag, stores it and
 * sends an event, and it also has to end a pattern that is under way.
 */
#include <gtest/gtest.h>

#include "core/Constants.h"
#include "feedback/FeedbackFixture.h"
#include "save/JsonConverter.h"
#include "save/PlayerManager.h"
#include "services/VibrationsManager.h"

using engine::HapticKind;

TEST_F(FeedbackTest, AFreshInstallHasVibrationOnAndPulsesPlay) {
  auto* vm = Make<VibrationsManager>("VibrationsManager");
  EXPECT_TRUE(vm->IsVibrationOn);
  vm->PlayVibration(HapticKind::LightImpact);
  vm->PlayVibration(HapticKind::MediumImpact);
  vm->Vibrate();
  ASSERT_EQ(Pulses().Total(), 3u);
  const auto pulses = Pulses().Pulses();
  EXPECT_EQ(pulses[0].Kind, HapticKind::LightImpact);
  EXPECT_EQ(pulses[1].Kind, HapticKind::MediumImpact);
  EXPECT_EQ(pulses[2].Kind, HapticKind::Vibrate);  // a preset never falls back to the plain vibration
}

TEST_F(FeedbackTest, SwitchingVibrationOffReportsItStoresZeroAndSilencesEveryPulse) {
  auto* vm = Make<VibrationsManager>("VibrationsManager");
  vm->ToggleVibration();

  EXPECT_FALSE(vm->IsVibrationOn);
  // With -1 as the fallback, 0 can come only from a stored value.
  EXPECT_EQ(Store().GetInt(Constants::VIBRATION_STATE, -1), 0);
  ASSERT_EQ(Sink().Count("Quorin", "haptick_disabled"), 1u);
  const engine::AnalyticsEvent* e = Sink().Last();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Event, "haptick_disabled");
  EXPECT_EQ(e->Level, 1);  // no PlayerManager in this scene: level 1
  EXPECT_TRUE(e->Params.empty());

  for (HapticKind k : {HapticKind::LightImpact, HapticKind::MediumImpact, HapticKind::Warning, HapticKind::Failure})
    vm->PlayVibration(k);
  vm->Vibrate();  // the tap target's plain vibration
  vm->LongVibrate();
  vm->PlayPowerOff();
  // Two seconds would be enough for the delayed pulses of both patterns, so a late one would be
  // caught too.
  Run(2.0f);
  EXPECT_EQ(Pulses().Total(), 0u);

  // The switch survives a restart.
  ReopenStore();
  vm->InitializeVibrationState();
  EXPECT_FALSE(vm->IsVibrationOn);

  vm->ToggleVibration();
  EXPECT_TRUE(vm->IsVibrationOn);
  EXPECT_EQ(Store().GetInt(Constants::VIBRATION_STATE, -1), 1);
  EXPECT_EQ(Sink().Count("Quorin", "haptick_enabled"), 1u);
  EXPECT_EQ(Sink().Last()->Event, "haptick_enabled");
  vm->Vibrate();
  EXPECT_EQ(Pulses().Count(HapticKind::Vibrate), 1u);
}

TEST_F(FeedbackTest, OnlyASavedOneSwitchesVibrationOn) {
  struct Case {
    bool Saved;
    int Value;
    bool On;
  };
  // A missing value means on, but once something is stored just 1 does: 2 and -1 both switch
  // vibration off. The 0 in the first row is not used.
  const Case cases[] = {{false, 0, true}, {true, 1, true}, {true, 0, false}, {true, 2, false}, {true, -1, false}};
  auto* vm = Make<VibrationsManager>("VibrationsManager");
  for (const Case& c : cases) {
    // Removes the previous row's value, so that a row without a saved one really starts without
    // it.
    Store().DeleteAll();
    if (c.Saved) Store().SetInt(Constants::VIBRATION_STATE, c.Value);
    vm->InitializeVibrationState();
    EXPECT_EQ(vm->IsVibrationOn, c.On) << "saved " << c.Saved << " value " << c.Value;
  }
}

TEST_F(FeedbackTest, LongVibrateBuzzesThreeTimesOnGameTimeAndRestartsWhenCalledAgain) {
  auto* vm = Make<VibrationsManager>("VibrationsManager");
  vm->LongVibrate();
  // The first buzz comes with the call itself, before a frame has run.
  EXPECT_EQ(Pulses().Count(HapticKind::Vibrate), 1u);
  Run(0.4f);
  EXPECT_EQ(Pulses().Count(HapticKind::Vibrate), 1u);
  // Frames 25 to 30 bring the time to 0.5 s, which places the second buzz after 0.4 s and no later
  // than 0.5 s.
  Run(0.1f);
  EXPECT_EQ(Pulses().Count(HapticKind::Vibrate), 2u);
  Run(0.5f);
  EXPECT_EQ(Pulses().Count(HapticKind::Vibrate), 3u);
  Run(2.0f);
  EXPECT_EQ(Pulses().Count(HapticKind::Vibrate), 3u);

  // Paused game: the waits are scaled, so the pattern holds.
  Pulses().Clear();
  // At scale 0 the frames still run but game time stands still, so the two remaining buzzes wait
  // until the scale is back at 1.
  Scene.GetTime().TimeScale = 0.0f;
  vm->LongVibrate();
  Run(2.0f);
  EXPECT_EQ(Pulses().Count(HapticKind::Vibrate), 1u);
  Scene.GetTime().TimeScale = 1.0f;
  Run(1.0f);
  EXPECT_EQ(Pulses().Count(HapticKind::Vibrate), 3u);

  // A second call stops the running pattern and starts over: 1 + 3, not 1 + 1 + 3.
  Pulses().Clear();
  vm->LongVibrate();
  // Still before the second buzz, so the first pattern has contributed one pulse when it is
  // replaced.
  Run(0.2f);
  vm->LongVibrate();
  Run(3.0f);
  EXPECT_EQ(Pulses().Count(HapticKind::Vibrate), 4u);
}

TEST_F(FeedbackTest, PowerOffPlaysFailureThenWarningOnRealTimeEvenWhilePaused) {
  auto* vm = Make<VibrationsManager>("VibrationsManager");
  Scene.GetTime().TimeScale = 0.0f;  // a full-screen advertisement is open
  vm->PlayPowerOff();
  EXPECT_EQ(Pulses().Count(HapticKind::Failure), 1u);
  // The scene's unscaled frame time must drive this wait: 24 frames make 0.4 s although the game
  // is paused, and the warning is due within the next 6.
  Run(0.4f);
  EXPECT_EQ(Pulses().Count(HapticKind::Warning), 0u);
  Run(0.1f);
  ASSERT_EQ(Pulses().Total(), 2u);
  EXPECT_EQ(Pulses().Last()->Kind, HapticKind::Warning);

  // Called again mid-pattern: the old warning never comes.
  Pulses().Clear();
  vm->PlayPowerOff();
  Run(0.2f);
  vm->PlayPowerOff();
  Run(1.0f);
  // Both calls play their failure pulse at once, but the first is replaced after 0.2 s, before its
  // warning was due.
  EXPECT_EQ(Pulses().Count(HapticKind::Failure), 2u);
  EXPECT_EQ(Pulses().Count(HapticKind::Warning), 1u);
}

TEST_F(FeedbackTest, SwitchingVibrationOffMidPatternStopsTheRest) {
  auto* vm = Make<VibrationsManager>("VibrationsManager");
  vm->LongVibrate();
  vm->PlayPowerOff();
  Run(0.1f);
  // By now the first buzz has played, and two more buzzes and the warning are still to come;
  // switching off has to cancel both patterns.
  vm->ToggleVibration();
  Run(2.0f);
  EXPECT_EQ(Pulses().Count(HapticKind::Vibrate), 1u);
  EXPECT_EQ(Pulses().Count(HapticKind::Warning), 0u);
}

TEST_F(FeedbackTest, TheSwitchEventsCarryTheStoredLevelNumberPlusOne) {
  auto* converter = Make<JsonConverter>("JsonConverter", false);
  auto* players = Make<PlayerManager>("PlayerManager", false);
  // Initialize is skipped for these two, so the link to the game manager is set by hand.
  players->SetGameManager(Gm);
  Gm->JsonConverter = converter;
  Gm->PlayerManager = players;
  converter->PlayerData.LevelNumber = 7;
  auto* vm = Make<VibrationsManager>("VibrationsManager");
  vm->ToggleVibration();
  ASSERT_NE(Sink().Last(), nullptr);
  EXPECT_EQ(Sink().Last()->Level, 8);
  // Changed between two toggles of the same manager: 7 gave level 8 and 12 must give 13, so the
  // number is read anew for each event.
  converter->PlayerData.LevelNumber = 12;
  vm->ToggleVibration();
  EXPECT_EQ(Sink().Last()->Event, "haptick_enabled");
  EXPECT_EQ(Sink().Last()->Level, 13);
}
