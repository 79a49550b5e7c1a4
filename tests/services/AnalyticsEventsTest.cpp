/*
 * Exercises the game's reporting code through the ServicesTest fixture and checks what arrives in
 * two places: the event file, read back as JSON through EventLines, and the Sink, which a test can
 * clear and count. Settings and stored records are written before Start, so that the new game
 * finds them. Quit ends one game, and a second Start then shows what was kept between runs. Run
 * and Tick move game time forward, while the dependency check needs real time as well. Parameters
 * are mostly compared as dumped JSON text, so key order and number format are part of what is
 * tested.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/Constants.h"
#include "services/AttributionService.h"
#include "services/CustomEventRwAdTypeParams.h"
#include "services/QuorinSdk.h"
#include "tests/services/ServicesWorld.h"

using Kivra::Events::CustomEventRwAdTypeParams;

// --- the game's own catalogue ------------------------------------------------------

TEST_F(ServicesTest, EverySendOperationWritesItsNameParametersAndLevelToTheEventFile) {
  // One row pairs a call with the event name and the exact parameter text it must produce. An
  // event without parameters is expected to write an empty object, not to leave the field out.
  struct Case {
    std::function<void(CustomEventManager&)> Send;
    const char* Event;
    const char* Params;
  };
  const std::vector<Case> cases = {
      {[](CustomEventManager& e) { e.SendIncrementalPressCountPurchasedEvent(3, true); },
       "incremental_press_count_purchased", R"({"upgrade_level":3,"is_rwd":1})"},
      {[](CustomEventManager& e) { e.SendIncrementalIncomePurchasedEvent(4, false); }, "incremental_income_purchased",
       R"({"upgrade_level":4,"is_rwd":0})"},
      {[](CustomEventManager& e) { e.SendIncrementalStartingMoneyPurchasedEvent(5, true); },
       "incremental_starting_money_purchased", R"({"upgrade_level":5,"is_rwd":1})"},
      {[](CustomEventManager& e) { e.SendIncrementalFireRatePurchasedEvent(6, false); },
       "level_end_inc_fire_rate_purchased", R"({"upgrade_level":6,"is_rwd":0})"},
      {[](CustomEventManager& e) { e.SendIncrementalFirePowerPurchasedEvent(7, true); },
       "level_end_inc_fire_power_purchased", R"({"upgrade_level":7,"is_rwd":1})"},
      {[](CustomEventManager& e) { e.SendLevelEndGateReachedEvent(12); }, "level_end_gate_reached",
       R"({"gate_number":12})"},
      {[](CustomEventManager& e) { e.SendGateUnlockSuccessEvent(9); }, "gate_unlock_success", R"({"count":9})"},
      {[](CustomEventManager& e) { e.SendDoublePressBoosterPurchasedEvent(2, true); }, "double_press_booster_purchased",
       R"({"booster_level":2,"is_rwd":1})"},
      {[](CustomEventManager& e) { e.SendDoublePressOfferShown(); }, "double_press_offer_shown", "{}"},
      {[](CustomEventManager& e) { e.SendDoublePressOfferClaimed(); }, "double_press_offer_claimed", "{}"},
      {[](CustomEventManager& e) { e.SendDoublePressOfferNoThanksTapped(); }, "double_press_offer_no_thanks_tapped",
       "{}"},
      {[](CustomEventManager& e) { e.SendRwAdTapped(CustomEventRwAdTypeParams::LEVEL_END_CLAIM); }, "rw_ad_tapped",
       R"({"type":"level_end_claim"})"},
      {[](CustomEventManager& e) { e.SendRwAdImpression(); }, "rw_ad_impression", "{}"},
      {[](CustomEventManager& e) { e.SendRwAdCompleted(CustomEventRwAdTypeParams::NEW_PIPE); }, "rw_ad_completed",
       R"({"type":"new_pipe"})"},
      {[](CustomEventManager& e) { e.SendIntAdTapped(); }, "int_ad_tapped", "{}"},
      {[](CustomEventManager& e) { e.SendIntAdImpression(); }, "int_ad_impression", "{}"},
      {[](CustomEventManager& e) { e.SendNewMachineOfferShown(2, 11); }, "new_machine_offer_shown",
       R"({"upgrade_level":2,"id":11})"},
      {[](CustomEventManager& e) { e.SendNewMachineOfferClaimed(2, 11); }, "new_machine_offer_claimed",
       R"({"upgrade_level":2,"id":11})"},
      {[](CustomEventManager& e) { e.SendNewMachineOfferNoThanksTapped(2, 11); }, "new_machine_offer_no_thanks_tapped",
       R"({"upgrade_level":2,"id":11})"},
      {[](CustomEventManager& e) { e.SendNewPipeOfferShown(3); }, "new_pipe_offer_shown", R"({"upgrade_level":3})"},
      {[](CustomEventManager& e) { e.SendNewPipeOfferClaimed(3); }, "new_pipe_offer_claimed", R"({"upgrade_level":3})"},
      {[](CustomEventManager& e) { e.SendNewPipeOfferNoThanksTapped(3); }, "new_pipe_offer_no_thanks_tapped",
       R"({"upgrade_level":3})"},
      {[](CustomEventManager& e) { e.SendKeyCollected(2); }, "key_collected", R"({"count":2})"},
      {[](CustomEventManager& e) { e.SendMoneyGunChestOfferShown(4); }, "money_gun_chest_offer_shown",
       R"({"upgrade_level":4})"},
      {[](CustomEventManager& e) { e.SendMoneyGunChestOfferClaimed(4); }, "money_gun_chest_offer_claimed",
       R"({"upgrade_level":4})"},
      {[](CustomEventManager& e) { e.SendMoneyGunChestOfferNoThanksTapped(4); },
       "money_gun_chest_offer_no_thanks_tapped", R"({"upgrade_level":4})"},
      {[](CustomEventManager& e) { e.SendLevelEndClaimMultiplierTapped(1.6f, 250); },
       "level_end_claim_multiplier_tapped", R"({"base_earned_value":250,"multiplier":1.6})"},
      {[](CustomEventManager& e) { e.SendLevelEndClaimMultiplierClaimed(3.0f, 250); },
       "level_end_claim_multiplier_claimed", R"({"base_earned_value":250,"multiplier":3.0})"},
      {[](CustomEventManager& e) { e.SendLevelEndClaimMultiplierNoThanksTapped(250); },
       "level_end_claim_multiplier_no_thanks_tapped", R"({"base_earned_value":250})"},
      {[](CustomEventManager& e) { e.SendMiniGameFillStatusEvent(2); }, "mini_game_fill_status", R"({"status":2})"},
      {[](CustomEventManager& e) { e.SendMilestoneMoneyGun(5); }, "milestone_money_gun", R"({"id":5})"},
  };
  ServicesGame& g = Start();
  g.Levels->CurrentLevelNumber = 7;
  // Starting the game may already have written events, so the rows are matched by offset: row i
  // must be line before + i. This also ties the order of the lines to the order of the calls.
  const std::size_t before = EventLines().size();
  for (const Case& c : cases) c.Send(*g.Events);
  const auto lines = EventLines();
  // This has to stop the test on a mismatch, because the loop below indexes lines by the number of
  // cases.
  ASSERT_EQ(lines.size(), before + cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const auto& line = lines[before + i];
    SCOPED_TRACE(cases[i].Event);
    EXPECT_EQ(line["service"], "Quorin");
    EXPECT_EQ(line["event"], cases[i].Event);
    EXPECT_EQ(line["level"], 7);
    // The comparison is by text, so types count as well as values: true must appear as 1, the
    // float 3.0f as 3.0 and 1.6f as 1.6, without extra digits from a wider floating-point type.
    EXPECT_EQ(line["params"].dump(), cases[i].Params);
  }
}

TEST_F(ServicesTest, ThePublisherSdkReportsLevelsAndKeepsItsCredentialsOutOfLogsAndEvents) {
  const std::string secret = "s3cr3t-5f0e8a7c2b";
  const std::string gameKey = "gk-91c2d4e6f8a0";
  // The capture exists before Initialize runs, so a credential logged during initialisation would
  // be caught too.
  LogLines log;
  // The SDK is used before any game is started. That puts its three level events at the head of
  // the file, where lines[0] to lines[2] look for them.
  QuorinSdk::Initialize({gameKey, secret});
  EXPECT_TRUE(QuorinSdk::HasCredentials());
  QuorinSdk::LevelStarted(3);
  QuorinSdk::LevelCompleted(3);
  QuorinSdk::LevelFailed(4);
  ServicesGame& g = Start();
  g.Events->SendKeyCollected(1);

  const auto lines = EventLines();
  // Only a lower bound, because the started game and SendKeyCollected add lines after the first
  // three.
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0]["event"], "level_start");
  EXPECT_EQ(lines[0]["level"], 3);
  EXPECT_EQ(lines[1]["event"], "level_complete");
  EXPECT_EQ(lines[2]["event"], "level_fail");
  EXPECT_EQ(lines[2]["level"], 4);
  // The raw text is searched instead of the parsed lines, so a credential would be found in
  // whichever field it ended up.
  const std::string file = ReadFile(EventFile());
  EXPECT_EQ(file.find(secret), std::string::npos);
  EXPECT_EQ(file.find(gameKey), std::string::npos);
  EXPECT_FALSE(log.Contains(secret));
  EXPECT_FALSE(log.Contains(gameKey));

  // Missing credentials are named by their setting.
  QuorinSdk::Initialize({"", ""});
  EXPECT_FALSE(QuorinSdk::HasCredentials());
  EXPECT_TRUE(log.Contains("Quorin.GameKey and Quorin.SecretKey", spdlog::level::info)) << log.All();
}

// Levels outside the token table are turned down, and a malformed token in the settings costs the
// level its custom token but not its tracking. No game is started here, so the file holds just the
// attribution lines.
TEST_F(ServicesTest, AttributionTracksTheTokensOfTheTableLevelsOnly) {
  Settings().Set("Attribution.Level20Token", "abc123");
  Settings().Set("Attribution.Level30Token", "bad token!");
  LogLines log;
  std::vector<int> tracked;
  // 9 and 11 sit on either side of the tracked level 10, and 60 is the next step of ten after the
  // last tracked one, so a range check or a test for multiples of ten would fail.
  for (int level : {9, 10, 11, 20, 30, 40, 50, 60})
    if (AttributionService::TrackLevelCompleted(level)) tracked.push_back(level);
  EXPECT_EQ(tracked, (std::vector<int>{10, 20, 30, 40, 50}));
  const auto lines = EventLines();
  // Five lines for five tracked levels, in call order: index 1 is level 20 with its token from the
  // settings, index 2 is level 30.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[1]["service"], "Attribution");
  EXPECT_EQ(lines[1]["event"], "abc123");
  EXPECT_EQ(lines[1]["level"], 20);
  EXPECT_EQ(lines[2]["event"], "c4tw8n");  // the default, after the bad setting
  // The error names the setting and quotes the rejected value, so the wrong entry can be found
  // from the log alone.
  EXPECT_TRUE(log.Contains("Attribution.Level30Token = 'bad token!'", spdlog::level::err));
}

// --- the analytics and crash SDK ------------------------------------------------------

namespace {

// The check runs on a thread of its own: frames go on, in real time, until the
// main thread has picked its answer up.
bool WaitForDependencyCheck(ServicesGame& g) {
  // Gives up after ten seconds of real time and returns false, so a check that never answers fails
  // the test instead of hanging it. The steady clock is used because it does not jump when the
  // system time is changed.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // An empty status means that the answer has not been picked up yet. Each pass ticks the scene,
  // since the main thread collects the answer during a frame, then sleeps briefly to leave the
  // worker thread time to run.
  while (g.Firebase->DependencyStatus().empty() && std::chrono::steady_clock::now() < deadline) {
    g.Scene.Tick(1.0f / 60.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The status is read again instead of the clock, so an answer collected in the very last tick
  // still counts.
  return !g.Firebase->DependencyStatus().empty();
}

}  // namespace

// Level 30 is on the list and 120 is not. The level_up event is independent of the list and must
// go out for both.
TEST_F(ServicesTest, FirebaseLevelEventsFollowItsListOfLevels) {
  ServicesGame& g = Start();
  for (int level : {30, 120}) {
    SCOPED_TRACE(level);
    // Clearing on each pass keeps Last from returning the level_up of the previous level.
    Sink().Clear();
    g.Levels->CurrentLevelNumber = level;
    g.Firebase->SendLevelCompletedEvent();
    g.Firebase->SendLevelUpEvent();
    EXPECT_EQ(Sink().Count("Firebase", "level_completed_" + std::to_string(level)), level == 30 ? 1u : 0u);
    const engine::AnalyticsEvent* up = Sink().Last("level_up");
    // Last gives null when no such event was sent, so the test must stop here before the pointer
    // is used.
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->Service, "Firebase");
    EXPECT_EQ(up->Param("level")->AsInt(), level);
  }
  g.Firebase->SendWatchedRewardedEvent();
  EXPECT_EQ(Sink().Count("Firebase", "watch_rewarded"), 1u);
}

TEST_F(ServicesTest, EveryAdImpressionIsLoggedTwiceWithItsSevenParameters) {
  ServicesGame& g = Start();
  ASSERT_TRUE(g.RunUntilAdsReady());
  g.Ads->ShowRewarded(nullptr, nullptr);
  // The keys are not in alphabetical order, so the text also fixes the order in which the
  // parameters are added.
  const char* expected =
      R"({"ad_platform":"LocalMediation","ad_source":"LocalNetwork","ad_unit_name":"Rewarded Video",)"
      R"("ad_format":"RewardedBidding","value":0.02,"currency":"USD","precision":"estimated"})";
  // The same impression goes out under two names with identical parameters. No frame is run
  // between ShowRewarded and this loop, so the video's impression has to be logged within the call
  // itself.
  for (const char* name : {"ad_impression", "custom_ad_impression"}) {
    const auto lines = EventLines("Firebase", name);
    ASSERT_EQ(lines.size(), 2u) << name;  // the banner's, then the video's
    EXPECT_EQ(lines[1]["params"].dump(), expected);
  }
}

TEST_F(ServicesTest, TheDependencyCheckKeepsTheAppOnlyWhenAvailable) {
  {
    ServicesGame& g = Start();
    // Start alone does not set App; it stays null until the check's answer has been collected.
    EXPECT_EQ(g.Firebase->App, nullptr);
    ASSERT_TRUE(WaitForDependencyCheck(g));
    ASSERT_NE(g.Firebase->App, nullptr);
    EXPECT_EQ(g.Firebase->App->Name, "[DEFAULT]");
    EXPECT_EQ(g.Firebase->LogLevel(), "Debug");
    // The first game has to end before the setting changes and the second one starts. The block
    // also keeps its reference g apart from the later one of the same name.
    Quit();
  }
  Settings().Set("Firebase.DependencyStatus", "UnavailableMissing");
  LogLines log;
  ServicesGame& g = Start();
  ASSERT_TRUE(WaitForDependencyCheck(g));
  // A null App looks the same while the check is pending and after it was refused. Waiting for the
  // status first is what makes this line prove a refusal.
  EXPECT_EQ(g.Firebase->App, nullptr);
  EXPECT_TRUE(log.Contains("UnavailableMissing", spdlog::level::err));
  // Its events still go out.
  g.Firebase->SendWatchedRewardedEvent();
  EXPECT_EQ(Sink().Count("Firebase", "watch_rewarded"), 1u);
}

TEST_F(ServicesTest, ASecondInstanceRemovesItselfAndTheFirstStaysTheInstance) {
  ServicesGame& g = Start();
  // Both extra pointers serve only as addresses to compare with later. They must not be
  // dereferenced after Run, by which time the components should have removed themselves.
  auto* extraAds = g.Scene.CreateNode("AdsManager")->AddComponent<Kivra::Ads::AdsManager>();
  auto* extraFirebase = g.Scene.CreateNode("FirebaseManager")->AddComponent<FirebaseManager>();
  g.Run(1.0);
  EXPECT_EQ(Kivra::Ads::AdsManager::Current(), g.Ads);
  EXPECT_EQ(FirebaseManager::Current(), g.Firebase);
  // Asking through the scene must also give the first manager, not the extra one.
  EXPECT_EQ(Kivra::Ads::AdsManager::Instance(&g.Scene), g.Ads);
  std::size_t ads = 0, firebase = 0;
  // The walk covers the whole scene because Current could be right while a duplicate was still
  // attached. The final counts of one also show that the first instances were not removed along
  // with the extras.
  g.Scene.ForEachComponent([&](engine::Component& c) {
    if (&c == extraAds || &c == extraFirebase) ADD_FAILURE() << "the second instance is still there";
    if (dynamic_cast<Kivra::Ads::AdsManager*>(&c)) ++ads;
    if (dynamic_cast<FirebaseManager*>(&c)) ++firebase;
  });
  EXPECT_EQ(ads, 1u);
  EXPECT_EQ(firebase, 1u);
}

// --- the social network ---------------------------------------------------------------

TEST_F(ServicesTest, WatchedAdvertisementCountsReportTheirMarksAndSurviveARestart) {
  ServicesGame& g = Start();
  for (int i = 0; i < 5; ++i) g.Network().OnInterstitialShown.Raise();
  g.Network().OnRewardedVideoShown.Raise();
  std::vector<int> interMarks;
  for (const auto& line : EventLines("Facebook", "watched_interstitial")) interMarks.push_back(line["params"]["level"]);
  // Five interstitials pass the marks 3 and 5, while counts 1, 2 and 4 stay silent. For rewarded
  // videos the first one is already a mark.
  EXPECT_EQ(interMarks, (std::vector<int>{3, 5}));
  const auto rewarded = EventLines("Facebook", "watched_rewarded");
  ASSERT_EQ(rewarded.size(), 1u);
  EXPECT_EQ(rewarded[0]["params"].dump(), R"({"level":1})");
  Quit();

  ServicesGame& again = Start();
  EXPECT_EQ(again.Facebook->GetFacebookData().InterWatchedCount, 5);
  EXPECT_EQ(again.Facebook->GetFacebookData().RwdWatchedCount, 1);
  again.Network().OnInterstitialShown.Raise();
  again.Network().OnInterstitialShown.Raise();
  // The stored 5 plus two more gives 7, which is a mark. Had the count begun again at zero, it
  // would have reached only 2.
  EXPECT_EQ(EventLines("Facebook", "watched_interstitial").back()["params"]["level"], 7);
}

// The two lists differ: level 30 is on both, 120 only on the social network's, and 121 on neither.
TEST_F(ServicesTest, LevelCompletedGoesToTheSocialNetworkAndTheAnalyticsSdkByTheirOwnLists) {
  ServicesGame& g = Start();
  for (int level : {30, 120, 121}) {
    SCOPED_TRACE(level);
    Sink().Clear();
    g.Levels->CurrentLevelNumber = level;
    g.Gm->LevelCompleted();  // the level manager sends the analytics SDK's event
    EXPECT_EQ(Sink().Count("Facebook", "level_completed"), level == 121 ? 0u : 1u);
    EXPECT_EQ(Sink().Count("Firebase", "level_completed_" + std::to_string(level)), level == 30 ? 1u : 0u);
  }
}

TEST_F(ServicesTest, PlayTimeReportsEachMinuteMarkOnceAndNotWhilePaused) {
  ServicesGame& g = Start();
  // 290 seconds, ten short of the five-minute mark. Counting the 120 paused seconds would give 410
  // and send the event too early; the 11 seconds after the pause bring play time to 301.
  g.Run(4 * 60.0 + 50.0);
  g.Gm->PauseGame();
  g.Run(120.0);  // paused for an advertisement: not play time
  EXPECT_EQ(Sink().Count("time_spent_in_app"), 0u);
  g.Gm->UnpauseGame();
  g.Run(11.0);
  const auto lines = EventLines("Facebook", "time_spent_in_app");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["params"].dump(), R"({"time":5.0,"_valueToSum":5.0})");
  // SendList holds the marks already reported, which is what keeps a mark from being sent twice.
  EXPECT_EQ(g.Facebook->GetFacebookData().SendList, std::vector<int>{5});
  EXPECT_EQ(g.Facebook->GetFacebookData().TimeSpendInMinutes, 5);

  // Seconds counted after the last mark are kept when the game ends.
  g.Run(30.0);
  Quit();
  ServicesGame& again = Start();
  // 290 + 11 + 30 = 331 seconds, with half a second allowed for the frame steps. A save made only
  // at the mark would lose the last 30 seconds and fail.
  EXPECT_NEAR(again.Facebook->GetFacebookData().TimeSpendInSeconds, 4 * 60.0 + 50.0 + 11.0 + 30.0, 0.5);
}

TEST_F(ServicesTest, PlayTimeStopsCountingOnceEveryMarkIsReported) {
  // 1500 seconds are 25 minutes, and all five marks are listed as sent. The record must be stored
  // before Start, which loads it.
  Store().SetString(Constants::FACEBOOK_DATA_KEY,
                    R"({"InterWatchedCount":0,"RwdWatchedCount":0,"TimeSpendInSeconds":1500.0,)"
                    R"("TimeSpendInMinutes":25,"SendList":[5,10,15,20,25]})");
  ServicesGame& g = Start();
  g.Run(10.0);
  // Exact equality works here because nothing may be added to the loaded value, and 1500 is exact
  // as a float.
  EXPECT_EQ(g.Facebook->GetFacebookData().TimeSpendInSeconds, 1500.0f);
}

TEST_F(ServicesTest, ADamagedSocialRecordKeepsWhatStillReads) {
  // The text breaks off inside SendList, so it is not valid JSON as a whole. The first count is
  // still readable, while the second holds a word where a number belongs and falls back to 0.
  Store().SetString(Constants::FACEBOOK_DATA_KEY, R"({"InterWatchedCount":4,"RwdWatchedCount":"two","SendList":[5,)");
  LogLines log;
  ServicesGame& g = Start();
  EXPECT_EQ(g.Facebook->GetFacebookData().InterWatchedCount, 4);
  EXPECT_EQ(g.Facebook->GetFacebookData().RwdWatchedCount, 0);
  EXPECT_TRUE(log.Contains("'FacebookData'", spdlog::level::err)) << log.All();
  bool kept = false;
  // The rest of the file name after the prefix is not fixed, so the folder is searched; rfind with
  // position 0 tests for a leading match. The copy must equal the damaged text exactly, so nothing
  // is lost when the record is later saved again.
  for (const auto& e : std::filesystem::directory_iterator(Dir))
    if (e.path().filename().string().rfind("FacebookData.damaged-", 0) == 0)
      kept = ReadFile(e.path()) == R"({"InterWatchedCount":4,"RwdWatchedCount":"two","SendList":[5,)";
  EXPECT_TRUE(kept);
  // The fifth interstitial ever is the fifth, not the first.
  g.Network().OnInterstitialShown.Raise();
  EXPECT_EQ(EventLines("Facebook", "watched_interstitial").back()["params"]["level"], 5);
}
