/*
 * Checks the ads manager against a local ad network in simulated time. A test writes store values
 * and remote settings first, because a game reads them when it starts, then runs frames and looks
 * at the timer, callbacks, screen, analytics events and store. Quit ends the game and saves its
 * play time, so a second Start in the same test picks up what the first left. An interstitial
 * needs the timer up, a loaded ad and a return to the main menu, and full-screen ads stop the
 * game's time while they show.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Constants.h"
#include "platform/ui/RectTransform.h"
#include "services/AdsData.h"
#include "tests/services/ServicesWorld.h"

using engine::RewardedAdResult;
using Kivra::Ads::AdsManager;

namespace {

// The default of -1 keeps a missing record apart from a stored 0.
int StoredPlayTime() { return engine::KeyValueStore::Instance().GetInt(Constants::INTERSTITIAL_TIMER_KEY, -1); }

}  // namespace

// --- the interstitial timer --------------------------------------------------------

TEST_F(ServicesTest, AFirstStartWaits150SecondsOfPlayAndCountsEachSecondOnce) {
  ServicesGame& g = Start();
  EXPECT_EQ(g.Ads->GetTimer(), 150.0f);
  EXPECT_FALSE(g.Ads->IsFirstInterstitialTimerEnded());
  g.Run(149.5);
  EXPECT_FALSE(g.Ads->IsInterstitialTimerUp());
  g.Run(1.0);
  EXPECT_TRUE(g.Ads->IsInterstitialTimerUp());
  // Stored at the moment the timer runs out, with no quit needed.
  EXPECT_EQ(StoredPlayTime(), 150);
  // Quitting later adds only the seconds since that save, not the whole session again.
  g.Run(20.0);
  Quit();
  // 170.5 s were played and whole seconds are stored; adding the session a second time would give
  // 320.
  EXPECT_EQ(StoredPlayTime(), 170);
}

TEST_F(ServicesTest, QuittingAfter100SecondsLeaves50ForTheNextStartAndThenNone) {
  // The fraction is dropped: 100.2 s stores 100, which leaves 50 of the 150.
  Start().Run(100.2);
  Quit();
  EXPECT_EQ(StoredPlayTime(), 100);

  ServicesGame& second = Start();
  EXPECT_EQ(second.Ads->GetTimer(), 50.0f);
  second.Run(49.5);
  EXPECT_FALSE(second.Ads->IsInterstitialTimerUp());
  second.Run(1.0);
  EXPECT_TRUE(second.Ads->IsInterstitialTimerUp());
  EXPECT_EQ(StoredPlayTime(), 150);
  Quit();

  // Exactly 150 stored: the timer starts at 0 and runs out on the first frame.
  ServicesGame& third = Start();
  EXPECT_EQ(third.Ads->GetTimer(), 0.0f);
  // A stored 150 still belongs to the first wait, with nothing left of it; the wait counts as
  // ended at the start only from beyond that.
  EXPECT_FALSE(third.Ads->IsFirstInterstitialTimerEnded());
  third.Run(1.0 / 60.0);
  EXPECT_TRUE(third.Ads->IsInterstitialTimerUp());
}

TEST_F(ServicesTest, ALaterStartAfterTheFirstInstallWaitUsesTheNewSessionTime) {
  // One second past the 150 of the first wait, so the 60 s session time applies instead.
  Store().SetInt(Constants::INTERSTITIAL_TIMER_KEY, 151);
  ServicesGame& g = Start();
  EXPECT_TRUE(g.Ads->IsFirstInterstitialTimerEnded());
  EXPECT_EQ(g.Ads->GetTimer(), 60.0f);
  g.Run(59.5);
  EXPECT_FALSE(g.Ads->IsInterstitialTimerUp());
  g.Run(1.0);
  EXPECT_TRUE(g.Ads->IsInterstitialTimerUp());
}

TEST_F(ServicesTest, TheTimerStandsStillWhileTheGameIsPaused) {
  ServicesGame& g = Start();
  g.Gm->PauseGame();
  g.Run(200.0);
  EXPECT_FALSE(g.Ads->IsInterstitialTimerUp());
  g.Gm->UnpauseGame();
  g.Run(150.5);
  EXPECT_TRUE(g.Ads->IsInterstitialTimerUp());
}

// --- interstitials ---------------------------------------------------------------------

TEST_F(ServicesTest, AnInterstitialShowsAtTheMainMenuOnceTheTimerIsUpPausesAndRestartsTheTimerWith30) {
  // Long enough that ads load while the timer still runs, short enough that 4 more seconds end it.
  Settings().Set("FirstInstallInterTimer", "5");
  ServicesGame& g = Start();
  g.Levels->CurrentLevelNumber = 4;
  g.Gm->PlayerManager->SetLevelData(4);  // the main menu activates the saved level number
  ASSERT_TRUE(g.RunUntilAdsReady());
  g.Gm->ResetToMainMenu();  // timer still running
  EXPECT_FALSE(g.Network().IsShowingFullScreen());

  g.Run(4.0);
  ASSERT_TRUE(g.Ads->IsInterstitialTimerUp());
  g.Time().TimeScale = 0.5f;  // a slowed game comes back slowed
  g.Gm->ResetToMainMenu();
  ASSERT_EQ(g.Network().InterstitialState(), engine::LocalAdNetwork::AdState::Showing);
  EXPECT_EQ(g.Time().TimeScale, 0.0f);
  EXPECT_TRUE(g.UI().IsVisible("AdInterstitial"));
  const engine::AnalyticsEvent* impression = Sink().Last("int_ad_impression");
  ASSERT_NE(impression, nullptr);
  EXPECT_EQ(impression->Level, 4);

  // Headless, it closes on its own after its time, with the game paused throughout.
  g.Run(4.9);
  // 4.9 s and then 0.2 s bracket a showing time of 5 s, which passes although the time scale is 0.
  EXPECT_TRUE(g.Network().IsShowingFullScreen());
  g.Run(0.2);
  EXPECT_FALSE(g.Network().IsShowingFullScreen());
  EXPECT_FALSE(g.UI().IsVisible("AdInterstitial"));
  EXPECT_EQ(g.Time().TimeScale, 0.5f);
  EXPECT_EQ(g.Ads->GetTimer(), 30.0f);
  EXPECT_FALSE(g.Ads->IsInterstitialTimerUp());
}

TEST_F(ServicesTest, NoInterstitialWhenTheRulesSayNo) {
  struct Case {
    const char* Name;
    std::function<void(ServicesGame&)> Arrange;
  };
  // Each case breaks one condition while an ad is loaded and the timer is up, so nothing else can
  // be the reason.
  const std::vector<Case> cases = {
      {"interstitials off remotely",
       [](ServicesGame& g) {
         engine::RemoteConfigStore::Instance().Set("IsInterOn", "false");
         g.Config->Initialize(g.Gm);  // read again, as a fresh start would
       }},
      {"creative mode", [](ServicesGame& g) { g.Ads->SetCreativeModeActive(true); }},
      {"a booster offer waits for the main menu",
       [](ServicesGame& g) { g.Ads->SetBoosterOfferCheck([] { return true; }); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The case before saved its play time and may have changed a setting, so both stores are
    // emptied first.
    Settings().Clear();
    Store().DeleteAll();
    Store().SetInt(Constants::INTERSTITIAL_TIMER_KEY, 150);  // timer at 0
    ServicesGame& g = Start();
    ASSERT_TRUE(g.RunUntilAdsReady());
    ASSERT_TRUE(g.Ads->IsInterstitialTimerUp());
    c.Arrange(g);
    g.Gm->ResetToMainMenu();
    EXPECT_FALSE(g.Network().IsShowingFullScreen());
    Quit();
  }
}

TEST_F(ServicesTest, WithoutAFilledInterstitialTheTimerStaysUpAndTheNextChanceShowsOne) {
  Store().SetInt(Constants::INTERSTITIAL_TIMER_KEY, 150);
  Settings().Set("Ads.InterstitialFillRate", "0");
  ServicesGame& g = Start();
  g.Run(3.0);
  g.Gm->ResetToMainMenu();
  EXPECT_FALSE(g.Network().IsShowingFullScreen());
  // No ad was shown, so the timer is not restarted and the next return to the menu can try again.
  EXPECT_TRUE(g.Ads->IsInterstitialTimerUp());

  // The network tries again by itself under the new rate; the test only waits for the load.
  engine::AdNetworkSettings filled = g.Network().Settings();
  filled.InterstitialFillRate = 1.0f;
  g.Network().SetSettings(filled);
  ASSERT_TRUE(g.RunUntil([&] { return g.Network().IsInterstitialReady(); }, 10.0));
  g.Gm->ResetToMainMenu();
  EXPECT_EQ(g.Network().InterstitialState(), engine::LocalAdNetwork::AdState::Showing);
}

TEST_F(ServicesTest, InTheWindowTheViewerClosesTheInterstitialOnceItsCloseButtonIsOffered) {
  Store().SetInt(Constants::INTERSTITIAL_TIMER_KEY, 150);
  // Interactive ads stay until the viewer closes them instead of ending on their own.
  Settings().Set("Ads.Interactive", "true");
  ServicesGame& g = Start();
  ASSERT_TRUE(g.RunUntilAdsReady());
  g.Gm->ResetToMainMenu();
  ASSERT_TRUE(g.Network().IsShowingFullScreen());

  EXPECT_FALSE(g.UI().Click("AdInterstitial/ButtonClose").Ok());  // not offered yet
  EXPECT_EQ(g.UI().GetText("AdInterstitial/Countdown"), "Close in 2");
  EXPECT_TRUE(g.UI().Click("AdInterstitial/Creative").Ok());
  EXPECT_EQ(Sink().Count(engine::PUBLISHER_ANALYTICS_SERVICE, "int_ad_tapped"), 1u);

  g.Run(2.1);
  EXPECT_TRUE(g.Network().IsShowingFullScreen());  // it waits for the viewer
  ASSERT_TRUE(g.UI().Click("AdInterstitial/ButtonClose").Ok());
  EXPECT_FALSE(g.Network().IsShowingFullScreen());
  EXPECT_EQ(g.Time().TimeScale, 1.0f);
  EXPECT_EQ(g.Ads->GetTimer(), 30.0f);
}

// --- rewarded advertisements ---------------------------------------------------------------

TEST_F(ServicesTest, EachRewardedResultReachesTheRightCallbackAndRestartsTheTimerWith40) {
  struct Case {
    const char* FailRate;
    const char* SkipRate;
    RewardedAdResult Expected;
  };
  // Rates of 0 and 1 leave nothing to chance: a fail rate of 0 with a skip rate of 1 gives
  // Skipped.
  for (const Case& c : {Case{"0", "0", RewardedAdResult::Finished}, Case{"0", "1", RewardedAdResult::Skipped},
                        Case{"1", "0", RewardedAdResult::Failed}}) {
    SCOPED_TRACE(std::string(engine::ToString(c.Expected)));
    Settings().Clear();
    Settings().Set("Ads.RewardedFailRate", c.FailRate);
    Settings().Set("Ads.RewardedSkipRate", c.SkipRate);
    // The counts below are exact, so events of the case before must go.
    Sink().Clear();
    ServicesGame& g = Start();
    int successes = 0, cancels = 0, rewardedSuccess = 0;
    auto sub = g.Ads->OnRewardedSuccess.Subscribe([&] { ++rewardedSuccess; });
    ASSERT_TRUE(g.RunUntilAdsReady());

    g.Ads->ShowRewarded([&] { ++successes; }, [&] { ++cancels; });
    EXPECT_EQ(g.Time().TimeScale, 0.0f);
    EXPECT_TRUE(g.UI().IsVisible("AdRewarded"));
    ASSERT_TRUE(g.RunUntil([&] { return !g.Network().IsShowingFullScreen(); }, 20.0));

    const bool finished = c.Expected == RewardedAdResult::Finished;
    // Skipped and Failed both take the cancel path; only Finished runs the success callback and
    // raises OnRewardedSuccess.
    EXPECT_EQ(successes, finished ? 1 : 0);
    EXPECT_EQ(cancels, finished ? 0 : 1);
    EXPECT_EQ(rewardedSuccess, finished ? 1 : 0);
    EXPECT_EQ(Sink().Count("Firebase", "watch_rewarded"), finished ? 1u : 0u);
    // A video that never started was never shown.
    EXPECT_EQ(Sink().Count(engine::PUBLISHER_ANALYTICS_SERVICE, "rw_ad_impression"),
              c.Expected == RewardedAdResult::Failed ? 0u : 1u);
    EXPECT_EQ(g.Time().TimeScale, 1.0f);
    // The timer restarts with 40 after all three results, even when the video failed to start.
    EXPECT_EQ(g.Ads->GetTimer(), 40.0f);
    EXPECT_FALSE(g.Ads->IsInterstitialTimerUp());
    const engine::AnalyticsEvent* closed = Sink().Last("ads_rewarded_closed");
    ASSERT_NE(closed, nullptr);
    EXPECT_EQ(closed->Param("result")->AsText(), engine::ToString(c.Expected));
    Quit();
  }
}

TEST_F(ServicesTest, InTheWindowClosingEarlySkipsAndClosingAfterTheCountdownRewards) {
  Settings().Set("Ads.Interactive", "true");
  ServicesGame& g = Start();
  ASSERT_TRUE(g.RunUntilAdsReady());
  int successes = 0, cancels = 0;
  // Already paused by the game at a slow speed: the video's pause and unpause keep it.
  g.Time().TimeScale = 0.5f;
  g.Gm->PauseGame();
  g.Ads->ShowRewarded([&] { ++successes; }, [&] { ++cancels; });
  EXPECT_EQ(g.UI().GetText("AdRewarded/Countdown"), "Reward in 15 s");
  g.Run(5.0);
  // The countdown runs on while the game's time stands still.
  EXPECT_EQ(g.UI().GetText("AdRewarded/Countdown"), "Reward in 10 s");
  ASSERT_TRUE(g.UI().Click("AdRewarded/ButtonClose").Ok());
  EXPECT_EQ(cancels, 1);
  EXPECT_EQ(successes, 0);
  // Pauses do not nest: closing the video also lifts the pause the game had set itself.
  EXPECT_EQ(g.Time().TimeScale, 0.5f);

  // A video is used up once shown, so the next has to load first.
  ASSERT_TRUE(g.RunUntil([&] { return g.Network().IsRewardedVideoAvailable(); }, 5.0));
  g.Ads->ShowRewarded([&] { ++successes; }, [&] { ++cancels; });
  g.Run(15.1);
  // 15.1 s passes the 15 s countdown, so the same button that cancelled at 5 s now rewards.
  EXPECT_TRUE(g.Network().IsRewardEarned());
  EXPECT_TRUE(g.Network().IsShowingFullScreen());  // the viewer collects it
  ASSERT_TRUE(g.UI().Click("AdRewarded/ButtonClose").Ok());
  EXPECT_EQ(successes, 1);
  // Both counters carry on from the first video, so an unchanged 1 shows that no second cancel
  // ran.
  EXPECT_EQ(cancels, 1);
}

TEST_F(ServicesTest, WithoutARewardedVideoThePlayerIsToldAndTheCancelPathRuns) {
  Settings().Set("Ads.RewardedFillRate", "0");
  ServicesGame& g = Start();
  std::vector<std::pair<std::string, MessageAnimation>> messages;
  g.Ads->SetBroadcastMessageHandler(
      [&](std::string_view text, MessageAnimation animation) { messages.emplace_back(std::string(text), animation); });
  g.Run(3.0);
  const float timer = g.Ads->GetTimer();
  int successes = 0, cancels = 0;
  g.Ads->ShowRewarded([&] { ++successes; }, [&] { ++cancels; });
  g.Ads->ShowRewarded([&] { ++successes; }, nullptr);  // a missing cancel path is fine
  // Both calls send the message, while cancels stays at 1 because the second call passed no
  // callback.
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].first, "Ads not ready...");
  EXPECT_EQ(messages[0].second, MessageAnimation::Shrink);
  EXPECT_EQ(cancels, 1);
  EXPECT_EQ(successes, 0);
  EXPECT_FALSE(g.Network().IsShowingFullScreen());
  EXPECT_EQ(g.Ads->GetTimer(), timer);
}

TEST_F(ServicesTest, CreativeModeGrantsRewardsAtOnceAndShowsNoAdvertisement) {
  ServicesGame& g = Start();
  ASSERT_TRUE(g.RunUntilAdsReady());
  ASSERT_TRUE(g.Network().IsBannerVisible());
  int hidden = 0, rewardedSuccess = 0, successes = 0;
  auto subHidden = g.Ads->OnBannerHided.Subscribe([&] { ++hidden; });
  auto subSuccess = g.Ads->OnRewardedSuccess.Subscribe([&] { ++rewardedSuccess; });
  g.Ads->SetCreativeModeActive(true);
  EXPECT_EQ(hidden, 1);
  EXPECT_FALSE(g.UI().IsVisible("AdBanner"));

  const float timer = g.Ads->GetTimer();
  g.Ads->ShowRewarded([&] { ++successes; }, nullptr);
  EXPECT_EQ(successes, 1);
  // Only the caller's own callback runs; the general event is kept for a video that was watched to
  // its end.
  EXPECT_EQ(rewardedSuccess, 0);
  EXPECT_FALSE(g.Network().IsShowingFullScreen());
  EXPECT_EQ(g.Ads->GetTimer(), timer);

  // A banner that loads meanwhile stays away; after creative mode the next load shows again.
  const int creative = g.Network().BannerCreative();
  // The creative number grows with each load, so a higher one proves that a banner loaded in the
  // meantime.
  ASSERT_TRUE(g.RunUntil([&] { return g.Network().BannerCreative() > creative; }, 40.0));
  EXPECT_FALSE(g.Network().IsBannerVisible());
  g.Ads->SetCreativeModeActive(false);
  EXPECT_FALSE(g.Network().IsBannerVisible());
  // One load already came and stayed hidden, so the wait is for the load after it, past creative +
  // 1.
  ASSERT_TRUE(g.RunUntil([&] { return g.Network().BannerCreative() > creative + 1; }, 40.0));
  EXPECT_TRUE(g.Network().IsBannerVisible());
}

TEST_F(ServicesTest, WithoutAnAfterRewardedTimeTheTimerIsLeftAlone) {
  Settings().Set("AfterRwInterTimer", "0");
  ServicesGame& g = Start();
  ASSERT_TRUE(g.RunUntilAdsReady());
  g.Ads->ShowRewarded(nullptr, nullptr);
  ASSERT_TRUE(g.RunUntil([&] { return !g.Network().IsShowingFullScreen(); }, 20.0));
  // GetTimer gives the length last set, not the time left: it is still 150 although play time
  // passed while the ads loaded.
  EXPECT_EQ(g.Ads->GetTimer(), 150.0f);
}

// --- banner ---------------------------------------------------------------------------------

TEST_F(ServicesTest, TheBannerShowsAtTheBottomWithItsHeightInPixels) {
  // Set before the start so that the loading banner is measured with them; 320 dpi makes one point
  // two pixels.
  engine::ScreenMetrics::Current().Dpi = 320.0f;
  engine::ScreenMetrics::Current().SafeAreaBottom = 24.0f;
  ServicesGame& g = Start();
  std::vector<float> heights;
  auto sub = g.Ads->OnBannerShowed.Subscribe([&](float h) { heights.push_back(h); });
  ASSERT_TRUE(g.RunUntil([&] { return g.Ads->IsBannerLoaded(); }, 5.0));
  ASSERT_EQ(heights.size(), 1u);
  EXPECT_EQ(heights[0], 148.0f);  // 320 / 160 * 62 + 24
  EXPECT_EQ(g.Ads->CalculatedBannerHeight(), 148.0f);

  ASSERT_TRUE(g.UI().IsVisible("AdBanner"));
  const auto* strip = g.UI().Find("AdBanner")->GetComponent<engine::RectTransform>();
  const engine::UIRect screen = strip->ScreenRect();
  EXPECT_NEAR(screen.Height(), 100.0f, 0.01f);  // a 50-point banner at 2x
  // The strip spans 24 to 124, above the safe area; the reported 148 adds the 12 points, 24
  // pixels, by which 62 exceeds the banner's 50.
  EXPECT_NEAR(screen.Min.y, 24.0f, 0.01f);
  EXPECT_NEAR(screen.Width(), g.UI().ScreenSize().x, 0.01f);
}

TEST_F(ServicesTest, NoBannerWhenSwitchedOffRemotelyOrWhenItFailsToLoad) {
  Settings().Set("IsBannerOn", "false");
  {
    ServicesGame& g = Start();
    int shown = 0;
    auto sub = g.Ads->OnBannerShowed.Subscribe([&](float) { ++shown; });
    // Switched off, the banner still loads; only showing it is blocked, even on a direct call.
    ASSERT_TRUE(g.RunUntil([&] { return g.Ads->IsBannerLoaded(); }, 5.0));
    g.Ads->ShowBanner();
    EXPECT_EQ(shown, 0);
    EXPECT_FALSE(g.Network().IsBannerVisible());
    Quit();
  }
  // Without this IsBannerOn would stay false and hide the effect of the fill rate.
  Settings().Clear();
  Settings().Set("Ads.BannerFillRate", "0");
  LogLines log;
  ServicesGame& g = Start();
  g.Run(5.0);
  EXPECT_FALSE(g.Ads->IsBannerLoaded());
  EXPECT_FALSE(g.Network().IsBannerVisible());
  EXPECT_TRUE(log.Contains("AdsManager :  Banner Not Loaded: ErrorNo fill")) << log.All();
}

// --- rewarded-effect levels and the gate-base boost ------------------------------------------------

TEST_F(ServicesTest, EffectLevelsCountEachTypeAndSurviveARestart) {
  ServicesGame& g = Start();
  // None is in the list to show that it raises no counter.
  for (RwdEffectType t :
       {RwdEffectType::Milestone, RwdEffectType::Milestone, RwdEffectType::Gate, RwdEffectType::IncrementalStartValue,
        RwdEffectType::IncrementalStartValue, RwdEffectType::IncrementalStartValue, RwdEffectType::None})
    g.Ads->IncreaseRwdEffectLevel(t);
  // Read before Quit, so the increases themselves must have written the record; comparing the
  // whole text also fixes the key names and their order.
  EXPECT_EQ(Store().GetString(Constants::ADS_DATA_KEY, ""),
            R"({"MilestoneRwEffectLevel":2,"GateRwEffectLevel":1,"IncrementalRwEffectLevel":3,)"
            R"("GateBaseAfterRwdBoostLevel":0})");
  Quit();
  ServicesGame& again = Start();
  EXPECT_EQ(again.Ads->GetRwdEffectLevel(RwdEffectType::Milestone), 2);
  EXPECT_EQ(again.Ads->GetRwdEffectLevel(RwdEffectType::Gate), 1);
  EXPECT_EQ(again.Ads->GetRwdEffectLevel(RwdEffectType::IncrementalStartValue), 3);
  EXPECT_EQ(again.Ads->GetRwdEffectLevel(RwdEffectType::None), 0);
}

TEST_F(ServicesTest, TheGateBaseBoostCoversTwoLevelsAndKeepsCountingDown) {
  ServicesGame& g = Start();
  EXPECT_FALSE(g.Ads->GetIsGateBaseBoostActive());
  g.Ads->ActivateGateBaseBoost();
  EXPECT_EQ(g.Ads->GetAdsData().GateBaseAfterRwdBoostLevel, 2);
  // The boost holds while the count is above 0: two completions use it up, and a third takes it to
  // -1 rather than stopping at 0.
  const std::vector<std::pair<int, bool>> afterEachCompletion = {{1, true}, {0, false}, {-1, false}};
  for (const auto& [level, active] : afterEachCompletion) {
    g.Gm->LevelCompleted();
    EXPECT_EQ(g.Ads->GetAdsData().GateBaseAfterRwdBoostLevel, level);
    EXPECT_EQ(g.Ads->GetIsGateBaseBoostActive(), active);
  }
  Quit();
  EXPECT_EQ(Start().Ads->GetAdsData().GateBaseAfterRwdBoostLevel, -1);

  Settings().Set("GateBaseAfterRwBoostLevelCount", "3");
  ServicesGame& tuned = Start();
  tuned.Ads->ActivateGateBaseBoost();
  // Activation sets the count and does not add to it: from the stored -1, adding 3 would give 2.
  EXPECT_EQ(tuned.Ads->GetAdsData().GateBaseAfterRwdBoostLevel, 3);
}

TEST_F(ServicesTest, ADamagedAdsRecordIsKeptAsideLoggedAndMended) {
  struct Case {
    const char* Text;
    Kivra::Ads::AdsData Expected;
  };
  // Fields that can still be read survive and the rest become 0: the cut text keeps 4 and 2, the
  // text value x gives 0 beside a kept 3 and -2. Valid JSON that is not an object, or that has
  // none of the known fields, counts as damaged too.
  const std::vector<Case> cases = {
      {R"({"MilestoneRwEffectLevel":4,"GateRwEffectLevel":2,"Increm)", {4, 2, 0, 0}},
      {R"({"MilestoneRwEffectLevel":"x","GateRwEffectLevel":3,"GateBaseAfterRwdBoostLevel":-2})", {0, 3, 0, -2}},
      {"not json at all", {0, 0, 0, 0}},
      {"[1,2,3]", {0, 0, 0, 0}},
      {R"({"Coins":5})", {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    Store().DeleteAll();
    // Backups of the case before would break the count of exactly one below.
    for (const auto& e : std::filesystem::directory_iterator(Dir))
      if (e.path().filename().string().rfind("AdsData.damaged-", 0) == 0) std::filesystem::remove(e.path());
    Store().SetString(Constants::ADS_DATA_KEY, c.Text);
    LogLines log;
    ServicesGame& g = Start();
    const Kivra::Ads::AdsData& d = g.Ads->GetAdsData();
    EXPECT_EQ(d.MilestoneRwEffectLevel, c.Expected.MilestoneRwEffectLevel);
    EXPECT_EQ(d.GateRwEffectLevel, c.Expected.GateRwEffectLevel);
    EXPECT_EQ(d.IncrementalRwEffectLevel, c.Expected.IncrementalRwEffectLevel);
    EXPECT_EQ(d.GateBaseAfterRwdBoostLevel, c.Expected.GateBaseAfterRwdBoostLevel);
    EXPECT_TRUE(log.Contains("'AdsData'", spdlog::level::err)) << log.All();
    // The damaged text is findable in the store and in the data folder; the store holds the mended record.
    int backups = 0;
    std::string file;
    for (const auto& e : std::filesystem::directory_iterator(Dir))
      if (e.path().filename().string().rfind("AdsData.damaged-", 0) == 0) {
        file = ReadFile(e.path());
        ++backups;
      }
    EXPECT_EQ(backups, 1);
    EXPECT_EQ(file, c.Text);
    // The mended record is already in the store here, before Quit, in the same form the game
    // saves.
    EXPECT_EQ(Store().GetString(Constants::ADS_DATA_KEY, ""), engine::ToJsonText(d));
    Quit();
  }
}
