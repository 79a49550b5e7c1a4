/*
 * Drives the level manager through a whole game world and checks which level it picks, how it
 * activates it and what it reports. Most tests start a world, move to a level number or raise a
 * game event, and then read the active level, the saved data, the stored flag or the analytics
 * sink. Remote lists and saved data have to be in place before Start, because starting already
 * activates a level from them. Gates, stops and movers are looked up by level index, so entry 0
 * belongs to level 1. Calling Start again on the same world stands for reopening the game with its
 * stored state.
 */
#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "LevelWorld.h"
#include "config/RemoteConfigKeys.h"
#include "core/Constants.h"
#include "level/CollectableKey.h"
#include "level/CollectablePipe.h"
#include "level/DoublePressGate.h"
#include "platform/config/RemoteConfigStore.h"
#include "services/AnalyticsServices.h"
#include "services/AttributionService.h"
#include "services/QuorinSdk.h"

using namespace leveltest;
using Keys = Kivra::RemoteConfig::RemoteConfigKeys;

namespace {

// Routes the default logger, down to debug lines, into a buffer.
class LogCapture {
 public:
  // The old default logger is kept so the destructor can put it back. The buffer holds the last 64
  // lines, so a check has to come before that many more are logged. The pattern "%v" writes the
  // bare message without time or level, which lets Contains compare whole lines.
  LogCapture() : mPrevious(spdlog::default_logger()) {
    mSink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(64);
    auto logger = std::make_shared<spdlog::logger>("capture", mSink);
    logger->set_pattern("%v");
    // A new logger starts at info level, which would drop the debug lines the tests look for.
    logger->set_level(spdlog::level::debug);
    spdlog::set_default_logger(logger);
  }
  ~LogCapture() { spdlog::set_default_logger(mPrevious); }
  // A copy would restore the old logger when it is destroyed, while the original is still meant to
  // be capturing.
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Compares complete messages, not parts of them. The formatted lines still carry their line
  // ending, which is stripped first.
  bool Contains(const std::string& line) const {
    for (std::string l : mSink->last_formatted()) {
      while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.pop_back();
      if (l == line) return true;
    }
    return false;
  }

 private:
  std::shared_ptr<spdlog::logger> mPrevious;
  // Shared with the capturing logger; kept here because the lines are read back from the sink.
  std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> mSink;
};

// The sink is shared by the whole process, so a count covers everything since it was last cleared.
std::size_t Count(std::string_view service, std::string_view event) {
  return engine::AnalyticsSink::Instance().Count(service, event);
}

}  // namespace

// --- the level order ---

TEST(LevelOrder, DefaultListsPlayTheUniqueOrderOnceThenCycleTheRecurringOne) {
  LevelWorld w;
  LevelManager& lm = *w.Start().Levels;
  const struct {
    int Level;
    // The manager answers with 0-based indices, hence the -1 in the checks below.
    int Position;  // 1-based, as the lists write it
  } cases[] = {{1, 1}, {5, 5}, {21, 21}, {22, 12}, {31, 21}, {32, 5}, {35, 2}, {38, 11}, {39, 12}, {55, 11}, {56, 12}};
  for (const auto& c : cases) {
    // Setting the number alone is enough here, because the order is worked out from it without
    // activating a level. Past the 21 unique levels the entry is (level - 22) mod 17: level 39
    // gives 17 mod 17 = 0, the first entry again, position 12.
    lm.CurrentLevelNumber = c.Level;
    EXPECT_EQ(lm.GetNormalLevelOrder(), c.Position - 1) << "level " << c.Level;
    EXPECT_EQ(lm.GetCurrentLevel(), c.Position - 1) << "level " << c.Level;
    EXPECT_EQ(lm.IsLastLevelPlayed(), c.Level > 21) << "level " << c.Level;
    EXPECT_EQ(lm.IsLastUniqueLevelPlayed(), c.Level > 21) << "level " << c.Level;
  }
  for (int level = 1; level <= 56; ++level) {
    lm.CurrentLevelNumber = level;
    // The recurring list has 17 entries, so its rounds begin at levels 22, 39 and 56. The count is
    // 0 during the unique levels and goes up by one at each of these.
    const int expected = level <= 21 ? 0 : level <= 38 ? 1 : level <= 55 ? 2 : 3;
    EXPECT_EQ(lm.GetRecurringCount(), expected) << "level " << level;
  }
}

TEST(LevelOrder, TheNextLevelLooksOneAheadAndSaysWhichPartItIsIn) {
  LevelWorld w;
  LevelManager& lm = *w.Start().Levels;
  // Installed after Start, so lines logged while the game starts are not in the buffer.
  LogCapture log;
  lm.CurrentLevelNumber = 5;
  EXPECT_EQ(lm.GetCurrentLevel(), 4);
  EXPECT_TRUE(log.Contains("current unique 4"));
  EXPECT_EQ(lm.GetNextLevel(), 5);
  EXPECT_TRUE(log.Contains("next unique 5"));
  lm.CurrentLevelNumber = 21;  // the last unique level: the next one is the first recurring entry
  // Level 22 takes recurring entry 0, which names position 12 and so index 11.
  EXPECT_EQ(lm.GetNextLevel(), 11);
  EXPECT_TRUE(log.Contains("next requrring 11"));
}

TEST(LevelOrder, RemoteListsReplaceTheDefaults) {
  LevelWorld w;
  LevelWorld::SetRemote(Keys::UNIQUE_LEVELS_ORDER, "3,1");
  LevelWorld::SetRemote(Keys::RECURRING_LEVELS_ORDER, "2,3");
  LevelManager& lm = *w.Start(3).Levels;
  // The unique list "3,1" gives indices 2 and 0 for levels 1 and 2; from level 3 on the recurring
  // list "2,3" alternates between 1 and 2.
  const int expected[] = {2, 0, 1, 2, 1, 2};
  for (int level = 1; level <= 6; ++level) {
    lm.CurrentLevelNumber = level;
    EXPECT_EQ(lm.GetNormalLevelOrder(), expected[level - 1]) << "level " << level;
  }
  lm.CurrentLevelNumber = 6;
  // Level 6 is the fourth recurring level; with 2 entries a round it falls into round 2.
  EXPECT_EQ(lm.GetRecurringCount(), 2);
}

TEST(LevelOrder, AnOrderEntryBeyondTheScenesLevelsWrapsOntoTheList) {
  // Three levels in the scene, while the default orders name positions up to 21.
  LevelWorld w;
  LevelGame& g = w.Start(3);
  g.PlayLevel(5);
  // Position 5 is index 4, and 4 mod 3 = 1.
  EXPECT_EQ(g.ActiveIndex(), 1);  // position 5 of 3 plays position 2
  // The wrapped index is what gets saved, not the entry from the order, so the saved value names a
  // level that exists.
  EXPECT_EQ(g.Data().SelectedLevelNumber, 1);
  EXPECT_TRUE(g.Active()->GetNode()->ActiveSelf());
}

// --- activation ---

TEST(LevelActivation, ExactlyTheChosenLevelIsActiveAndItsIndexIsSaved) {
  LevelWorld w;
  LevelGame& g = w.Start();
  // Start has already activated level 1; no PlayLevel call is needed for it.
  EXPECT_EQ(g.Levels->CurrentLevelNumber, 1);
  EXPECT_EQ(g.ActiveIndex(), 0);
  g.PlayLevel(7);
  EXPECT_EQ(g.Levels->CurrentLevelNumber, 7);
  EXPECT_EQ(g.ActiveIndex(), 6);
  EXPECT_EQ(g.Data().SelectedLevelNumber, 6);
  for (std::size_t i = 0; i < g.Levels->Levels.size(); ++i)
    EXPECT_EQ(g.Levels->Levels[i]->GetNode()->ActiveSelf(), i == 6) << "level index " << i;
  EXPECT_EQ(g.Levels->GetLevelIndex(g.Active()), 6);
  EXPECT_EQ(g.Levels->GetLevelIndex(nullptr), -1);

  // Only levels that were ever activated were initialised and are driven.
  EXPECT_EQ(g.Gates[0]->Inits, 1);
  EXPECT_EQ(g.Gates[6]->Inits, 1);
  EXPECT_EQ(g.Gates[3]->Inits, 0);
  EXPECT_EQ(g.Gates[3]->Deactivations, 0);
  // Level 1 went when level 7 came; level 7 was never initialised before, so
  // its first activation did not deactivate it.
  EXPECT_EQ(g.Gates[0]->Deactivations, 1);
  EXPECT_EQ(g.Gates[6]->Deactivations, 0);
  // Playing the active level again deactivates it first and then activates it, which is what
  // raises both counters.
  g.PlayLevel(7);
  EXPECT_EQ(g.Gates[6]->Deactivations, 1);
  EXPECT_EQ(g.Gates[6]->Inits, 1);  // initialised once, however often it is activated
  EXPECT_EQ(g.Gates[6]->Activations, 2);
  EXPECT_EQ(g.Gates[6]->Resets, 0);  // activation resets through the gate's own Activate
}

TEST(LevelActivation, ALevelActivatesItsMilestonesWithTheMarksOfTheLevelBeingPlayed) {
  LevelWorld w;
  LevelWorld::SetRemote(Keys::LEVEL_BASED_MINI_GAME_AVERAGE_VALUE_LIST, "0.5,0.6,0.7");
  LevelWorld::SetRemote(Keys::LEVEL_BASED_MINI_GAME_BEST_VALUE_LIST, "0.8,0.9,0.95");
  LevelGame& g = w.Start();
  g.PlayLevel(2);
  Milestone& stop = *g.Stops[1];
  ASSERT_EQ(g.Active()->Milestones, std::vector<Milestone*>{&stop});
  // The lists are read by level number: level 2 takes the second entry.
  EXPECT_FLOAT_EQ(stop.GetAverageValue(), 0.6f);
  EXPECT_FLOAT_EQ(stop.GetBestValue(), 0.9f);
  g.PlayLevel(9);  // past the lists' end: their last entries
  EXPECT_FLOAT_EQ(g.Stops[8]->GetAverageValue(), 0.7f);
  EXPECT_FLOAT_EQ(g.Stops[8]->GetBestValue(), 0.95f);
}

TEST(LevelActivation, AnUnfinishedRecurringLevelIsReplayedOnTheSameLayoutAfterTheOrderChanged) {
  LevelWorld w;
  {
    // Each block is one session. Start runs again in every block while the saved data lives on in
    // the world, so the reference from one block must not be used in the next.
    LevelGame& g = w.Start();
    g.PlayLevel(29);
    g.Gm->StartGame();
    // Completion raises the saved level number at once, but the next level becomes active only
    // with the return to the menu.
    g.Gm->LevelCompleted();
    EXPECT_EQ(g.Data().LevelNumber, 30);
    g.Gm->ResetToMainMenu();
    // Level 30: recurring entry 9, position 20.
    EXPECT_EQ(g.ActiveIndex(), 19);
    g.Gm->StartGame();  // ...and the player quits half-way
  }
  // Meanwhile the recurring order changes: level 30 would now be position 3.
  LevelWorld::SetRemote(Keys::RECURRING_LEVELS_ORDER, "3");
  {
    LevelGame& g = w.Start();
    EXPECT_EQ(g.Levels->CurrentLevelNumber, 30);
    // The order now says index 2 while the active level stays at 19, the index saved when level 30
    // was first activated. The two may differ for as long as a recurring level is unfinished.
    EXPECT_EQ(g.Levels->GetNormalLevelOrder(), 2);
    EXPECT_EQ(g.ActiveIndex(), 19);
    // Returning to the menu without completing it keeps the layout too.
    g.Gm->ResetToMainMenu();
    EXPECT_EQ(g.ActiveIndex(), 19);
    g.Gm->RestartGame();
    EXPECT_EQ(g.ActiveIndex(), 19);

    // Completed now; the game is closed before the player returns to the menu.
    g.Gm->StartGame();
    g.Gm->LevelCompleted();
    // The flag has to reach the store at completion, as the game may be closed before the next
    // activation reads it. The default -1 tells a missing key from a stored 0.
    EXPECT_EQ(w.Store().GetInt(Constants::CURRENT_LEVEL_PASSED, -1), 1);
  }
  {
    // The stored flag says the last level was completed: level 31 follows the
    // order instead of replaying the completed layout.
    LevelGame& g = w.Start();
    EXPECT_EQ(g.Levels->CurrentLevelNumber, 31);
    // The one-entry list "3" gives index 2 for every recurring level.
    EXPECT_EQ(g.ActiveIndex(), 2);
    EXPECT_EQ(g.Data().SelectedLevelNumber, 2);
    // Used up: the flag is cleared in the store as well.
    EXPECT_FALSE(g.Levels->IsCurrentLevelPassed());
    // If the flag stayed at 1, quitting during level 31 would look like completing it, and the
    // next session would not keep its layout.
    EXPECT_EQ(w.Store().GetInt(Constants::CURRENT_LEVEL_PASSED, -1), 0);
  }
  LevelWorld::SetRemote(Keys::RECURRING_LEVELS_ORDER, "4");
  {
    // Quit during level 31: its layout is kept although the order changed again.
    LevelGame& g = w.Start();
    // The new list "4" would give index 3.
    EXPECT_EQ(g.ActiveIndex(), 2);
  }
}

TEST(LevelActivation, AStoredIndexThatNamesNoLevelFallsBackToTheOrder) {
  LevelWorld w;
  // The callback changes the saved data before the first activation, so Start itself has to cope
  // with the bad index.
  LevelGame& g = w.Start(21, [](LevelGame& game) {
    game.Data().LevelNumber = 40;
    game.Data().SelectedLevelNumber = 57;  // from a scene with more levels, or damaged
  });
  // Level 40: recurring entry 2, position 13.
  EXPECT_EQ(g.ActiveIndex(), 12);
  // The bad index is also replaced in the saved data. The good one comes from (40 - 22) mod 17 =
  // 1, the second recurring entry, position 13.
  EXPECT_EQ(g.Data().SelectedLevelNumber, 12);
}

TEST(LevelActivation, TheLevelPassedFlagFollowsCompletionAndFailure) {
  LevelWorld w;
  LevelGame& g = w.Start();
  // Nothing is written before the first completion or failure, and a missing flag counts as not
  // passed.
  EXPECT_FALSE(w.Store().HasKey(Constants::CURRENT_LEVEL_PASSED));
  EXPECT_FALSE(g.Levels->IsCurrentLevelPassed());
  g.Gm->LevelCompleted();
  EXPECT_TRUE(g.Levels->IsCurrentLevelPassed());
  EXPECT_EQ(w.Store().GetInt(Constants::CURRENT_LEVEL_PASSED, -1), 1);
  g.Gm->LevelFailed();
  EXPECT_FALSE(g.Levels->IsCurrentLevelPassed());
  EXPECT_EQ(w.Store().GetInt(Constants::CURRENT_LEVEL_PASSED, -1), 0);
}

// --- the level-end track ---

TEST(LevelEndTrack, OneSharedTrackIsMovedToTheEndOfEachActivatedLevelAndReset) {
  LevelWorld w;
  LevelGame& g = w.Start();
  ASSERT_NE(g.Levels->LevelEndObject, nullptr);
  LevelEnd* track = g.Levels->LevelEndObject;
  EXPECT_TRUE(track->IsInitialized());
  EXPECT_EQ(g.Active()->LevelEnd, track);
  EXPECT_EQ(track->GetNode()->Position(), glm::vec3(0.0f, 0.0f, 100.0f));
  // The track is not a child of the level it stands in, so switching levels only has to move it.
  EXPECT_EQ(track->GetNode()->Parent(), nullptr);

  // Changed from their start values so that the reset on the next activation can be seen.
  track->Multiplier = 3.4f;
  track->LastPassedStepNumber = 6;
  g.PlayLevel(4);
  EXPECT_EQ(g.Levels->LevelEndObject, track);
  EXPECT_EQ(g.Active()->LevelEnd, track);
  EXPECT_EQ(track->GetNode()->Position(), glm::vec3(0.0f, 0.0f, 103.0f));
  EXPECT_FLOAT_EQ(track->Multiplier, 1.0f);
  EXPECT_EQ(track->LastPassedStepNumber, 0);
  // Playing another level must move the one track, not create a second.
  EXPECT_EQ(g.CountComponents<LevelEnd>(), 1);
}

TEST(LevelEndTrack, ASceneWithoutATemplateStillPlaysItsLevels) {
  LevelWorld w;
  // The template is removed before the start, as the track already exists once a level has been
  // activated.
  LevelGame& g = w.Start(21, [](LevelGame& game) { game.Levels->LevelEndObjectTemplate = {}; });
  EXPECT_EQ(g.Levels->LevelEndObject, nullptr);
  EXPECT_EQ(g.Active()->LevelEnd, nullptr);
  g.PlayLevel(3);
  EXPECT_EQ(g.ActiveIndex(), 2);
}

// --- pick-ups ---

TEST(LevelPickups, TheDoublePressGateComesOnLevelFiveOnlyAndOnEveryActivationOfIt) {
  LevelWorld w;
  LevelGame& g = w.Start();
  for (int level = 1; level <= 8; ++level) {
    g.PlayLevel(level);
    EXPECT_EQ(g.Active()->DoublePressGate != nullptr, level == 5) << "level " << level;
    // The count on levels 6 to 8 shows that leaving level 5 hands the gate back; a gate left
    // behind would still count as spawned.
    EXPECT_EQ(g.Spawned<DoublePressGate>(), level == 5 ? 1 : 0) << "level " << level;
  }
  g.PlayLevel(5);
  ASSERT_NE(g.Active()->DoublePressGate, nullptr);
  EXPECT_EQ(g.Active()->DoublePressGate->Level, g.Active());
  EXPECT_EQ(g.Active()->DoublePressGate->GetNode()->Position(), glm::vec3(0.0f, 0.0f, 5.0f));
  // Back to the menu without completing it: the gate is there again, and only one.
  for (int i = 0; i < 3; ++i) {
    g.Gm->StartGame();
    g.Gm->ResetToMainMenu();
    EXPECT_NE(g.Active()->DoublePressGate, nullptr);
    EXPECT_EQ(g.Spawned<DoublePressGate>(), 1);
  }
  // Completing level 5 moves on to level 6, which takes the gate back to the pool.
  Level* five = g.Active();
  g.Gm->StartGame();
  g.Gm->LevelCompleted();
  g.Gm->ResetToMainMenu();
  EXPECT_EQ(g.Levels->CurrentLevelNumber, 6);
  EXPECT_EQ(five->DoublePressGate, nullptr);
  EXPECT_EQ(g.Spawned<DoublePressGate>(), 0);
}

TEST(LevelPickups, TheKeyAndThePipeStopComingAtTheirLastLevel) {
  // Level 2 is a key level and level 8 a pipe level in the default lists.
  const struct {
    int Level;
    // The key still comes at 8 and no longer at 9; the last key level lies between them.
    int MoneyGunStartLevel;
    // The pipe still comes at 9 and no longer at 10.
    int PipeLevel;
    bool Key;
    bool Pipe;
  } cases[] = {
      {2, 0, 0, true, false}, {2, 8, 0, true, false},   {2, 9, 0, false, false}, {8, 0, 0, false, true},
      {8, 0, 9, false, true}, {8, 0, 10, false, false}, {3, 0, 0, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.Level << ", gun start " << c.MoneyGunStartLevel << ", pipe "
                                    << c.PipeLevel);
    // A new world for each case keeps saved values and spawned pick-ups of one case out of the
    // next.
    LevelWorld w;
    LevelGame& g = w.Start(21, [&](LevelGame& game) {
      game.Data().LevelNumber = c.Level;
      game.Data().MoneyGunStartLevel = c.MoneyGunStartLevel;
      game.Data().PipeObjectLevel = c.PipeLevel;
    });
    EXPECT_EQ(g.Active()->CollectableKey != nullptr, c.Key);
    EXPECT_EQ(g.Active()->CollectablePipe != nullptr, c.Pipe);
    EXPECT_EQ(g.Spawned<CollectableKey>(), c.Key ? 1 : 0);
    EXPECT_EQ(g.Spawned<CollectablePipe>(), c.Pipe ? 1 : 0);
  }
}

TEST(LevelPickups, OfferSwitchesAndMissingSpawnPointsKeepThePickupsAway) {
  LevelWorld w;
  // Level 2 would bring a key by the default list, so only the switch can be what keeps it away.
  LevelWorld::SetRemote(Keys::IS_MONEY_GUN_KEY_OFFER_ON, "false");
  LevelGame& g = w.Start();
  g.PlayLevel(2);
  EXPECT_EQ(g.Active()->CollectableKey, nullptr);

  // Index 7 is level 8, a pipe level by default; with nowhere to put the pipe, none may be taken
  // from the pool.
  g.Levels->Levels[7]->CollectablePipeSpawnTransform = nullptr;
  g.PlayLevel(8);
  EXPECT_EQ(g.Active()->CollectablePipe, nullptr);
  EXPECT_EQ(g.Spawned<CollectablePipe>(), 0);
}

TEST(LevelPickups, APickupCollectedBackIntoThePoolClearsTheLevelsReference) {
  LevelWorld w;
  LevelGame& g = w.Start(21, [](LevelGame& game) { game.Data().LevelNumber = 2; });
  CollectableKey* key = g.Active()->CollectableKey;
  ASSERT_NE(key, nullptr);
  // Handing the key back has to cut the link on both sides: the level forgets the key and the key
  // forgets the level. The key object itself stays alive in the pool, so it can still be read
  // below.
  EXPECT_TRUE(g.Pool->DeSpawnItem(key));
  EXPECT_EQ(g.Active()->CollectableKey, nullptr);
  EXPECT_EQ(key->Level, nullptr);
  // The next activation of the level does not return it a second time.
  g.Gm->ResetToMainMenu();
  EXPECT_EQ(g.Spawned<CollectableKey>(), 1);
}

// --- resets and the double press ---

TEST(LevelReset, BuyingPressCountResetsTheActiveLevelsGatesAndMilestones) {
  LevelWorld w;
  LevelGame& g = w.Start();
  g.PlayLevel(4);
  g.PlayLevel(6);  // level 4 was initialised too, but is not active
  Milestone& stop = *g.Stops[5];
  // Gives the milestone a value to lose, so that a reset can be told from no reset at all.
  stop.UpdateValue(250.0f, false);
  g.Incrementals->OnIncrementalPurchased.Raise(IncrementalTypes::Income, 100);
  EXPECT_EQ(g.Gates[5]->Resets, 0);
  EXPECT_FLOAT_EQ(stop.Value, 250.0f);

  // This reset is limited to the active level. The gate of level 4 stays at 0 although that level
  // was initialised, unlike with the rewarded advertisement in the next test.
  g.Incrementals->OnIncrementalPurchased.Raise(IncrementalTypes::PressCount, 100);
  EXPECT_EQ(g.Gates[5]->Resets, 1);
  EXPECT_FLOAT_EQ(stop.Value, 0.0f);
  EXPECT_EQ(g.Gates[3]->Resets, 0);
}

TEST(LevelReset, ARewardedAdvertisementResetsEveryInitialisedLevel) {
  LevelWorld w;
  LevelGame& g = w.Start();
  g.PlayLevel(4);
  // The initialised levels react to this event themselves, active or not, which is why level 1 is
  // reset while level 4 is being played.
  g.Gm->AdsManager->OnRewardedSuccess.Raise();
  EXPECT_EQ(g.Gates[0]->Resets, 1);  // inactive, but initialised
  EXPECT_EQ(g.Gates[3]->Resets, 1);
  EXPECT_EQ(g.Gates[9]->Resets, 0);  // never activated
}

TEST(LevelReset, TheDoublePressSwitchesOnlyBetweenRunsAndOffAlways) {
  LevelWorld w;
  LevelGame& g = w.Start();
  Level& level = *g.Active();
  g.Gm->StartGame();
  // Ignored during a run: neither the gate nor the milestone takes the switch.
  level.ActivateDoublePress();
  EXPECT_EQ(g.Gates[0]->DoublePressOn, 0);
  EXPECT_FALSE(g.Stops[0]->IsDoublePressActive());
  g.Gm->LevelCompleted();  // the run is over
  level.ActivateDoublePress();
  EXPECT_EQ(g.Gates[0]->DoublePressOn, 1);
  EXPECT_TRUE(g.Stops[0]->IsDoublePressActive());
  g.Gm->StartGame();
  // Switching off has no such condition and works in the middle of a run.
  level.DeactivateDoublePress();
  EXPECT_EQ(g.Gates[0]->DoublePressOff, 1);
  EXPECT_FALSE(g.Stops[0]->IsDoublePressActive());
}

TEST(LevelActivation, MovingPlatformsShuttleWhileTheLevelIsActiveAndReturnHome) {
  LevelWorld w;
  LevelGame& g = w.Start();
  MovingPlatform& platform = *g.Movers[0];
  ASSERT_EQ(g.Active()->MovingPlatforms, std::vector<MovingPlatform*>{&platform});
  // Changed after the level was activated, so it takes effect only with the next activation, when
  // the shuttle is set up again.
  platform.MoveType = MoveType::ToForward;
  g.Gm->ResetToMainMenu();  // the same level again, now moving forward
  EXPECT_TRUE(platform.IsMoving());
  // After 0.75 s of 1.5 s the platform has covered 3 of its 6 units, from z = 20 to 23. The wide
  // tolerance leaves room for the frame steps.
  g.Run(0.75f);
  EXPECT_NEAR(platform.GetNode()->Position().z, 23.0f, 0.1f);  // half way: 6 units in 1.5 s
  g.Run(0.75f);
  EXPECT_NEAR(platform.GetNode()->Position().z, 26.0f, 0.1f);
  g.Run(1.5f);
  EXPECT_NEAR(platform.GetNode()->Position().z, 20.0f, 0.1f);  // and back
  // Leaves the platform away from home, so the next check means something. If home were taken from
  // where it stands, each new activation would shift it further.
  g.Run(0.4f);
  // Re-activating mid-shuttle starts again from home, never from where it stood.
  for (int i = 0; i < 3; ++i) g.Gm->ResetToMainMenu();
  EXPECT_EQ(platform.GetNode()->Position(), glm::vec3(1.0f, 0.0f, 20.0f));
  // Leaving the level stops the shuttle and puts the platform back exactly, hence the comparison
  // without tolerance.
  g.PlayLevel(2);
  EXPECT_FALSE(platform.IsMoving());
  EXPECT_EQ(platform.GetNode()->Position(), glm::vec3(1.0f, 0.0f, 20.0f));
}

// --- events and analytics ---

TEST(LevelEvents, StartCompletionAndFailureAreReportedWithTheLevelBeingPlayed) {
  LevelWorld w;
  LevelGame& g = w.Start();
  g.PlayLevel(10);
  engine::AnalyticsSink& sink = engine::AnalyticsSink::Instance();
  // Drops what starting the game and changing levels reported, so the counts below belong to this
  // run alone.
  sink.Clear();
  g.Gm->StartGame();
  ASSERT_EQ(Count("Quorin", QuorinSdk::LEVEL_START), 1u);
  EXPECT_EQ(sink.Last(QuorinSdk::LEVEL_START)->Level, 10);

  g.Active()->UnlockedGateCount = 3;
  g.Gm->LevelCompleted();
  // The saved number is already 11 while the manager still says 10. Completion events have to use
  // the manager's number, or they would name the level after the one just played.
  EXPECT_EQ(g.Data().LevelNumber, 11);
  EXPECT_EQ(g.Levels->CurrentLevelNumber, 10);  // until the next activation
  ASSERT_EQ(Count("Quorin", QuorinSdk::LEVEL_COMPLETE), 1u);
  EXPECT_EQ(sink.Last(QuorinSdk::LEVEL_COMPLETE)->Level, 10);
  ASSERT_EQ(Count("Quorin", "gate_unlock_success"), 1u);
  EXPECT_EQ(sink.Last("gate_unlock_success")->Param("count")->AsInt(), 3);
  // The token is an optional value and may be read here because level 10 has one; by the next test
  // only levels 10 to 50 in steps of ten do.
  EXPECT_EQ(Count(AnalyticsServices::ATTRIBUTION, *AttributionService::LevelCompletedToken(10)), 1u);
  EXPECT_EQ(sink.Last(*AttributionService::LevelCompletedToken(10))->Level, 10);
  EXPECT_EQ(Count("Firebase", "level_completed_10"), 1u);
  ASSERT_EQ(Count("Firebase", "level_up"), 1u);
  EXPECT_EQ(sink.Last("level_up")->Param("level")->AsInt(), 10);

  g.Gm->ResetToMainMenu();
  sink.Clear();
  g.Gm->StartGame();
  g.Gm->LevelCompleted();  // level 11: no attribution event, no numbered completion
  for (const engine::AnalyticsEvent& e : sink.Events()) EXPECT_NE(e.Service, AnalyticsServices::ATTRIBUTION);
  EXPECT_EQ(Count("Firebase", "level_completed_11"), 0u);
  EXPECT_EQ(Count("Quorin", QuorinSdk::LEVEL_COMPLETE), 1u);

  // The failure follows the completion of the same run without a new activation, so it still
  // reports level 11.
  g.Gm->LevelFailed();
  ASSERT_EQ(Count("Quorin", QuorinSdk::LEVEL_FAIL), 1u);
  EXPECT_EQ(sink.Last(QuorinSdk::LEVEL_FAIL)->Level, 11);
}

TEST(LevelEvents, EachTableLevelTracksItsOwnAttributionToken) {
  LevelWorld w;
  LevelGame& g = w.Start();
  // The tokens are settings of the attribution service.
  auto& store = engine::RemoteConfigStore::Instance();
  // A different text for each level, so that a token sent for the wrong level would show up in the
  // counts.
  for (int l : {10, 20, 30, 40, 50})
    store.Set("Attribution.Level" + std::to_string(l) + "Token", "t" + std::to_string(l));
  // From 9 to 51, to cover one level on either side of the table as well as the gaps inside it.
  for (int level = 9; level <= 51; ++level) {
    g.PlayLevel(level);
    // Cleared for every level, so the count sees this completion only.
    engine::AnalyticsSink::Instance().Clear();
    g.Gm->LevelCompleted();
    const bool tabled = level % 10 == 0 && level <= 50;
    EXPECT_EQ(Count(AnalyticsServices::ATTRIBUTION, "t" + std::to_string(level)), tabled ? 1u : 0u)
        << "level " << level;
  }
  // The store is shared by the whole process; tokens left in it would reach the tests that run
  // later.
  for (int l : {10, 20, 30, 40, 50}) store.Remove("Attribution.Level" + std::to_string(l) + "Token");
}

TEST(LevelEvents, ItRemovesItsSixHandlersWhenDestroyed) {
  LevelWorld w;
  LevelGame& g = w.Start();
  GameManager& gm = *g.Gm;
  // Taken now because the manager, and its list with it, is gone by the time the level is needed.
  Level* first = g.Levels->Levels[0];
  // Both arrays list the events in the same order, since they are compared entry by entry.
  const std::size_t before[] = {
      gm.OnResetToMainMenu.SubscriberCount(), gm.OnLevelCompleted.SubscriberCount(),
      gm.OnLevelFailed.SubscriberCount(),     gm.OnStartGame.SubscriberCount(),
      gm.OnRestartGame.SubscriberCount(),     g.Incrementals->OnIncrementalPurchased.SubscriberCount()};
  g.Scene.Destroy(g.Levels->GetNode());
  // Destroy only marks the node; the handlers are removed when the flush really deletes it.
  g.Scene.FlushDestroyed();
  // The game manager still points to the deleted level manager, so the pointer is cleared before
  // anything can follow it.
  gm.LevelManager = nullptr;
  const std::size_t after[] = {
      gm.OnResetToMainMenu.SubscriberCount(), gm.OnLevelCompleted.SubscriberCount(),
      gm.OnLevelFailed.SubscriberCount(),     gm.OnStartGame.SubscriberCount(),
      gm.OnRestartGame.SubscriberCount(),     g.Incrementals->OnIncrementalPurchased.SubscriberCount()};
  // Exactly one handler less on each event: none left behind and nobody else's removed.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(after[i] + 1, before[i]) << "event " << i;
  // A level drops its rewarded-advertisement handler with its node.
  const std::size_t rewarded = gm.AdsManager->OnRewardedSuccess.SubscriberCount();
  g.Scene.Destroy(first->GetNode());
  g.Scene.FlushDestroyed();
  EXPECT_EQ(gm.AdsManager->OnRewardedSuccess.SubscriberCount() + 1, rewarded);
}
