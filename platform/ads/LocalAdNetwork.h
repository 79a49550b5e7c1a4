#pragma once
// The advertising the game runs on, in place of the publisher's ads wrapper
// and the ad mediation SDK below it. It offers what the game calls on them,
// and raises what they would report, on the main thread:
//
//   wrapper calls   Initialize(appKey), LoadBanner, ShowBanner, HideBanner,
//                   IsInterstitialReady, ShowInterstitial,
//                   IsRewardedVideoAvailable, ShowRewardedVideo,
//                   SetRewardedResultCallback (Failed, Skipped or Finished)
//   wrapper events  OnSdkInitialized, OnBannerLoaded, OnBannerFailed(message),
//                   OnInterstitialShown, OnInterstitialClicked, OnRewardedVideoShown
//   mediation       OnInterstitialOpened/Closed, OnRewardedVideoOpened/Closed,
//                   OnImpression(network, unit, instance, revenue, precision)
//
// The advertisements are real on screen (AdOverlay). Once initialised, the
// network keeps one interstitial and one rewarded video loading or loaded;
// each load takes Ads.LoadSeconds and fills with its fill rate, a no-fill
// retries after Ads.RetrySeconds; a loaded banner is replaced every
// Ads.BannerRefreshSeconds. With Ads.Interactive the viewer closes the
// full-screen advertisements through their close buttons; without it they
// close on their own after their time, with the outcome the rates give (see
// AdNetworkSettings). All of it runs on unscaled time: the game is paused
// while a full-screen advertisement is open.
//
// Closing a full-screen advertisement raises the mediation's closed event
// before the wrapper's rewarded result, so a reward is granted with the game
// already running again. Every call and event also goes to the analytics sink
// under the service "AdNetwork" (events "ads_..."), so a run's event file
// shows its advertising.
#include <functional>
#include <string>
#include <string_view>

#include "platform/ads/AdImpression.h"
#include "platform/ads/AdNetworkSettings.h"
#include "platform/ads/AdOverlay.h"
#include "platform/ads/RewardedAdResult.h"
#include "platform/core/Event.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"

namespace engine {

class LocalAdNetwork : public SceneSystem {
 public:
  static constexpr std::string_view SERVICE = "AdNetwork";
  static constexpr std::string_view NETWORK_NAME = "LocalNetwork";
  static constexpr std::string_view MEDIATION_PLATFORM = "LocalMediation";
  static constexpr std::string_view NO_FILL = "No fill";
  static constexpr std::string_view PRECISION = "estimated";

  enum class SdkState { NotInitialized, Initializing, Initialized, Rejected };
  enum class AdState { Idle, Loading, Ready, Showing, WaitingToRetry };

  // Reads its settings from the settings store (problems are logged).
  explicit LocalAdNetwork(Scene& scene);
  ~LocalAdNetwork() override;

  const AdNetworkSettings& Settings() const { return mSettings; }
  // Takes effect for every later load and show.
  void SetSettings(const AdNetworkSettings& settings) { mSettings = settings; }

  // --- the wrapper: calls ---
  // Starts the SDK; OnSdkInitialized follows after Ads.InitSeconds. A key that
  // is not nine lower-case hexadecimal characters is refused with an error and
  // nothing ever loads. A second call is ignored.
  void Initialize(std::string_view appKey);
  SdkState GetSdkState() const { return mSdk; }
  const std::string& AppKey() const { return mAppKey; }
  void SetRewardedResultCallback(std::function<void(RewardedAdResult)> callback) {
    mResultCallback = std::move(callback);
  }
  void LoadBanner();
  void ShowBanner();
  void HideBanner();
  bool IsBannerLoaded() const { return mBannerLoaded; }
  bool IsBannerVisible() const { return mBannerVisible; }
  bool IsInterstitialReady() const;
  void ShowInterstitial();
  bool IsRewardedVideoAvailable() const;
  // Without a video available the result is Failed at once.
  void ShowRewardedVideo();

  // --- the wrapper: events ---
  Event<> OnSdkInitialized;
  Event<> OnBannerLoaded;
  Event<const std::string&> OnBannerFailed;
  Event<> OnInterstitialShown;
  Event<> OnInterstitialClicked;
  Event<> OnRewardedVideoShown;

  // --- the mediation layer: events ---
  Event<> OnInterstitialOpened;
  Event<> OnInterstitialClosed;
  Event<> OnRewardedVideoOpened;
  Event<> OnRewardedVideoClosed;
  Event<const AdImpression&> OnImpression;

  // --- the viewer (the overlay's buttons; tests and the autopilot) ---
  // A tap on the interstitial's advertisement.
  void ClickInterstitial();
  // False while no interstitial shows or its close button is not offered yet.
  bool CloseInterstitial();
  // Before the end of the video a skip, after it the reward; false when none shows.
  bool CloseRewardedVideo();

  // --- state ---
  AdState InterstitialState() const { return mInterstitial; }
  AdState RewardedState() const { return mRewarded; }
  bool IsShowingFullScreen() const { return mInterstitial == AdState::Showing || mRewarded == AdState::Showing; }
  // Seconds the open full-screen advertisement has been shown; 0 when none.
  float FullScreenElapsed() const;
  // Whether the open rewarded video has played to its end.
  bool IsRewardEarned() const { return mRewarded == AdState::Showing && mRewardEarned; }
  int BannerCreative() const { return mBannerCreative; }
  const AdOverlay& Overlay() const { return mOverlay; }

  void OnPhase(FramePhase phase) override;

 private:
  enum class Planned { Finish, Skip, Fail };

  bool Roll(float rate);
  void StartLoad(AdState& state, double& due);
  void AdvanceBanner();
  // The event names are whole literals, so a load builds no text.
  void AdvanceLoad(AdState& state, double& due, float fillRate, std::string_view loadedEvent,
                   std::string_view noFillEvent);
  void AdvanceInterstitial();
  void AdvanceRewarded();
  void CloseInterstitialNow();
  void FinishRewarded(RewardedAdResult result);
  void Impression(std::string_view unit, std::string_view instance, double revenue);
  void LayoutBanner();

  Scene& mScene;
  AdNetworkSettings mSettings;
  AdOverlay mOverlay;
  Random mRng;
  std::function<void(RewardedAdResult)> mResultCallback;
  std::string mAppKey;
  double mClock = 0.0;  // unscaled seconds since the network was made
  SdkState mSdk = SdkState::NotInitialized;
  double mSdkDue = 0.0;

  bool mBannerRequested = false;  // LoadBanner was called: keep a banner loaded
  bool mBannerLoading = false;
  bool mBannerLoaded = false;
  bool mBannerVisible = false;
  bool mBannerImpressionDue = false;  // the current creative has not been seen yet
  int mBannerCreative = 0;
  double mBannerDue = 0.0;  // end of the running load, or the next refresh

  AdState mInterstitial = AdState::Idle;
  double mInterstitialDue = 0.0;
  AdState mRewarded = AdState::Idle;
  double mRewardedDue = 0.0;
  double mShownAt = 0.0;
  bool mClickPlanned = false;
  Planned mRewardedPlan = Planned::Finish;
  bool mRewardEarned = false;

  engine::Subscription mCreativeClick;
  engine::Subscription mInterstitialCloseClick;
  engine::Subscription mRewardedCloseClick;
};

}  // namespace engine
