/*
 * Checks the local ad network from its settings up to the events it reports.
 * AdNetworkSettings::FromConfig turns text settings into checked values and a list of problems,
 * and the network then goes through initialising, loading, showing and retrying as the scene is
 * ticked. Some tests run a whole game through Start, others put the network in a bare scene to
 * control its seed or key directly. The expected moments rest on the default times, so changing a
 * default moves them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ads/AdNetworkSettings.h"
#include "platform/ads/LocalAdNetwork.h"
#include "tests/services/ServicesWorld.h"

using engine::AdNetworkSettings;
using engine::LocalAdNetwork;

// A bad value never stops the reading: the field keeps its default and one problem line names the
// key, the value and the default used. "TRUE" shows that the case of a boolean does not matter.
TEST(AdNetworkSettings, ReadsEveryKeyAndNamesTheKeyOfABadValue) {
  engine::RemoteConfigStore store;
  store.Set("Ads.AppKey", "0123abcde");
  store.Set("Ads.Interactive", "TRUE");
  store.Set("Ads.RewardedSeconds", "12.5");
  store.Set("Ads.InterstitialRevenue", "0.03");
  store.Set("Ads.RewardedFillRate", "lots");  // not a number
  store.Set("Ads.RewardedSkipRate", "1.5");   // outside 0..1
  store.Set("Ads.LoadSeconds", "-2");         // negative time
  store.Set("Ads.BannerFillRate", "maybe");
  std::vector<std::string> problems;
  const AdNetworkSettings s = AdNetworkSettings::FromConfig(store, problems);
  EXPECT_EQ(s.AppKey, "0123abcde");
  EXPECT_TRUE(s.Interactive);
  EXPECT_EQ(s.RewardedSeconds, 12.5f);
  EXPECT_EQ(s.InterstitialRevenue, 0.03);
  EXPECT_EQ(s.RewardedFillRate, 1.0f);
  EXPECT_EQ(s.RewardedSkipRate, 0.0f);
  EXPECT_EQ(s.LoadSeconds, 1.0f);
  EXPECT_EQ(s.BannerFillRate, 1.0f);
  // The problems come in the order in which FromConfig reads the keys, not the order of the Set
  // calls: LoadSeconds was set third but is reported first.
  ASSERT_EQ(problems.size(), 4u);
  EXPECT_EQ(problems[0], "Ads.LoadSeconds: -2 is outside 0..86400; using 1");
  EXPECT_EQ(problems[1], "Ads.BannerFillRate: 'maybe' is not a number; using 1");
  EXPECT_EQ(problems[2], "Ads.RewardedFillRate: 'lots' is not a number; using 1");
  EXPECT_EQ(problems[3], "Ads.RewardedSkipRate: 1.5 is outside 0..1; using 0");

  engine::RemoteConfigStore badKey;
  badKey.Set("Ads.AppKey", "7AB30C61E");  // upper case
  // Emptied so that the size checked below counts this second call alone.
  problems.clear();
  EXPECT_EQ(AdNetworkSettings::FromConfig(badKey, problems).AppKey, "7ab30c61e");
  // The key returned above is both the default and the lower-case form of the bad one, so it is
  // this entry that shows the value was refused.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("Ads.AppKey: '7AB30C61E'"), std::string::npos);
}

TEST_F(ServicesTest, TheMediationAppKeyIsASettingWithItsDefault) {
  ServicesGame& g = Start();
  // One second is enough for the network to initialise, which takes half a second by default.
  g.Run(1.0);
  EXPECT_EQ(g.Ads->AppKey(), "7ab30c61e");
  EXPECT_EQ(g.Network().AppKey(), "7ab30c61e");
  Quit();
  Settings().Set("Ads.AppKey", "0a1b2c3d4");
  ServicesGame& other = Start();
  other.Run(1.0);
  EXPECT_EQ(other.Network().AppKey(), "0a1b2c3d4");
  EXPECT_EQ(other.Network().GetSdkState(), LocalAdNetwork::SdkState::Initialized);
}

// A key of the wrong form leaves the SDK in the Rejected state for good, yet a caller that asks
// for a video still gets an answer and is not left waiting.
TEST_F(ServicesTest, ARefusedAppKeyLoadsNothingAndRewardedRequestsCancel) {
  engine::Scene scene;
  LogLines log;
  LocalAdNetwork& network = scene.GetSystem<LocalAdNetwork>();
  network.Initialize("not-a-key");
  EXPECT_EQ(network.GetSdkState(), LocalAdNetwork::SdkState::Rejected);
  EXPECT_TRUE(log.Contains("app key 'not-a-key' is not nine lower-case hexadecimal characters", spdlog::level::err));
  // 300 ticks are five seconds, well past the 1.5 seconds a first load takes with an accepted key.
  for (int i = 0; i < 300; ++i) scene.Tick(1.0f / 60.0f);
  EXPECT_FALSE(network.IsRewardedVideoAvailable());
  EXPECT_FALSE(network.IsInterstitialReady());
  std::vector<engine::RewardedAdResult> results;
  network.SetRewardedResultCallback([&](engine::RewardedAdResult r) { results.push_back(r); });
  network.ShowRewardedVideo();
  // The result is there right after the call, with no tick in between, and exactly once.
  EXPECT_EQ(results, std::vector<engine::RewardedAdResult>{engine::RewardedAdResult::Failed});
}

TEST_F(ServicesTest, ANoFillRetriesAfterTheRetryTime) {
  Settings().Set("Ads.RewardedFillRate", "0");
  ServicesGame& g = Start();
  g.Run(1.6);  // initialised at 0.5, first load done at 1.5
  EXPECT_EQ(g.Network().RewardedState(), LocalAdNetwork::AdState::WaitingToRetry);
  EXPECT_EQ(Sink().Count("ads_rewarded_no_fill"), 1u);
  // A copy is changed and handed back, which leaves the other settings as they were. It has to
  // happen before the retry at 6.5 seconds, because that load should roll with the new rate.
  AdNetworkSettings s = g.Network().Settings();
  s.RewardedFillRate = 1.0f;
  g.Network().SetSettings(s);
  // 1.6 + 5.8 = 7.4 seconds, just before the load ends at 7.5; the next 0.2 go past it.
  g.Run(5.8);  // retry at 6.5, loaded at 7.5
  EXPECT_FALSE(g.Network().IsRewardedVideoAvailable());
  g.Run(0.2);
  EXPECT_TRUE(g.Network().IsRewardedVideoAvailable());
}

TEST_F(ServicesTest, TheNetworksEventsReachTheEventFile) {
  // A click rate of 1 makes the click certain, so the event sequence below has one possible form.
  Settings().Set("Ads.InterstitialClickRate", "1");
  Store().SetInt("InsterstitialRemainingTime", 150);
  ServicesGame& g = Start();
  ASSERT_TRUE(g.RunUntilAdsReady());
  g.Gm->ResetToMainMenu();
  ASSERT_TRUE(g.RunUntil([&] { return !g.Network().IsShowingFullScreen(); }, 10.0));
  // The interstitial loads again after closing. Waiting for that puts its second
  // ads_interstitial_loaded ahead of ads_rewarded_opened in the list.
  ASSERT_TRUE(g.RunUntilAdsReady());
  g.Ads->ShowRewarded(nullptr, nullptr);
  ASSERT_TRUE(g.RunUntil([&] { return !g.Network().IsShowingFullScreen(); }, 20.0));

  std::vector<std::string> sequence;
  // Other services write to the same file, so only the network's own lines are kept.
  for (const auto& line : EventLines())
    if (line["service"] == "AdNetwork") sequence.push_back(line["event"].get<std::string>());
  const std::vector<std::string> expected = {
      "ads_sdk_initialized",      "ads_banner_loaded",       "ads_banner_shown",        "ads_impression",
      "ads_interstitial_loaded",  "ads_rewarded_loaded",     "ads_interstitial_opened", "ads_impression",
      "ads_interstitial_clicked", "ads_interstitial_closed", "ads_interstitial_loaded", "ads_rewarded_opened",
      "ads_impression",           "ads_rewarded_closed"};
  EXPECT_EQ(sequence, expected);

  const auto closed = EventLines("AdNetwork", "ads_rewarded_closed");
  ASSERT_EQ(closed.size(), 1u);
  EXPECT_EQ(closed[0]["params"]["result"], "Finished");
  const auto impressions = EventLines("AdNetwork", "ads_impression");
  ASSERT_EQ(impressions.size(), 3u);
  // The impressions follow the order of showing: banner, interstitial, rewarded video, so index 2
  // is the video's.
  EXPECT_EQ(impressions[2]["params"].dump(),
            R"({"ad_network":"LocalNetwork","ad_unit":"Rewarded Video","instance_name":"RewardedBidding",)"
            R"("revenue":0.02,"precision":"estimated"})");
}

TEST_F(ServicesTest, TheSameSeedRollsTheSameOutcomes) {
  // Each call builds its own scene and network, so the seed is the one thing that can differ
  // between two runs.
  auto outcomes = [](std::uint64_t seed) {
    engine::Scene scene;
    scene.Rng().Seed(seed);
    LocalAdNetwork& network = scene.GetSystem<LocalAdNetwork>();
    AdNetworkSettings s;
    // The video lasts two seconds and can be skipped after one, so both outcomes fit, and the even
    // rate lets the generator decide.
    s.RewardedSkipRate = 0.5f;
    s.RewardedSeconds = 2.0f;
    s.RewardedSkipAfterSeconds = 1.0f;
    network.SetSettings(s);
    std::string seen;
    // Each result adds its first letter, giving a string with one letter per video that is easy to
    // compare.
    network.SetRewardedResultCallback([&](engine::RewardedAdResult r) { seen += engine::ToString(r)[0]; });
    network.Initialize("7ab30c61e");
    for (int i = 0; i < 12; ++i) {
      // Both waits stop after 600 ticks, or ten seconds, so a network that gets stuck ends in a
      // failed check and not in an endless loop.
      for (int f = 0; f < 600 && !network.IsRewardedVideoAvailable(); ++f) scene.Tick(1.0f / 60.0f);
      network.ShowRewardedVideo();
      for (int f = 0; f < 600 && network.IsShowingFullScreen(); ++f) scene.Tick(1.0f / 60.0f);
    }
    return seen;
  };
  const std::string a = outcomes(42);
  EXPECT_EQ(a, outcomes(42));
  EXPECT_EQ(a.size(), 12u);
  // Both branches come up at a rate of one half.
  EXPECT_NE(a.find('S'), std::string::npos);
  // The seed is fixed, so whether both letters turn up among the twelve does not change from run
  // to run.
  EXPECT_NE(a.find('F'), std::string::npos);
}
