#pragma once
// The behaviour of the local ad network, so that every branch of the game's
// advertising can be played and tested. Read from the settings store (the
// same layers as the remote configuration: <data-dir>/remote_config.json,
// --config FILE, --set KEY=VALUE), each key with a default:
//
//   Ads.AppKey                       "7ab30c61e"  mediation app key (nine lower-case hex characters)
//   Ads.Interactive                  false   true: the viewer closes full-screen ads (window);
//                                            false: they close on their own (headless)
//   Ads.InitSeconds                  0.5     SDK start-up time
//   Ads.LoadSeconds                  1       time to load any advertisement
//   Ads.RetrySeconds                 5       wait after a no-fill before loading again
//   Ads.BannerFillRate               1       chance (0..1) that a banner load fills
//   Ads.BannerRefreshSeconds         30      a new banner loads this often; 0: never
//   Ads.InterstitialFillRate         1       chance that an interstitial load fills
//   Ads.InterstitialSeconds          5       headless: an interstitial closes after this
//   Ads.InterstitialCloseDelaySeconds 2      the close button appears after this
//   Ads.InterstitialClickRate        0       headless: chance that the viewer taps the ad
//   Ads.RewardedFillRate             1       chance that a rewarded load fills
//   Ads.RewardedSeconds              15      length of a rewarded video (its countdown)
//   Ads.RewardedFailRate             0       chance that a started video fails to play
//   Ads.RewardedFailAfterSeconds     1       when such a video fails
//   Ads.RewardedSkipRate             0       headless: chance that the viewer closes early
//   Ads.RewardedSkipAfterSeconds     3       when such a viewer closes it
//   Ads.BannerRevenue                0.0004  revenue of one impression, US dollars
//   Ads.InterstitialRevenue          0.01
//   Ads.RewardedRevenue              0.02
//
// A rate of 0 or 1 makes its branch certain. Rolls use a random source of the
// network's own, seeded from the game's seed, so ads never shift the game's
// random sequence and a run still replays exactly.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class RemoteConfigStore;

struct AdNetworkSettings {
  static constexpr const char* DEFAULT_APP_KEY = "7ab30c61e";

  std::string AppKey = DEFAULT_APP_KEY;
  bool Interactive = false;
  float InitSeconds = 0.5f;
  float LoadSeconds = 1.0f;
  float RetrySeconds = 5.0f;
  float BannerFillRate = 1.0f;
  float BannerRefreshSeconds = 30.0f;
  float InterstitialFillRate = 1.0f;
  float InterstitialSeconds = 5.0f;
  float InterstitialCloseDelaySeconds = 2.0f;
  float InterstitialClickRate = 0.0f;
  float RewardedFillRate = 1.0f;
  float RewardedSeconds = 15.0f;
  float RewardedFailRate = 0.0f;
  float RewardedFailAfterSeconds = 1.0f;
  float RewardedSkipRate = 0.0f;
  float RewardedSkipAfterSeconds = 3.0f;
  double BannerRevenue = 0.0004;
  double InterstitialRevenue = 0.01;
  double RewardedRevenue = 0.02;

  // The settings from the store. A value that does not parse or lies outside
  // its range keeps its default and adds a line to problems naming the key,
  // the value and the default used.
  static AdNetworkSettings FromConfig(const RemoteConfigStore& store, std::vector<std::string>& problems);

  // Nine lower-case hexadecimal characters.
  static bool IsValidAppKey(std::string_view key);
};

}  // namespace engine
