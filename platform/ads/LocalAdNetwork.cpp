/*
 * Runs a pretend ad network as state machines on one clock. The Tweens phase adds unscaled time to
 * that clock, then banner, interstitial and rewarded video each compare it with a due time or with
 * the moment the advertisement opened. Initialize must come first: it seeds the rolls, builds the
 * overlay and connects its buttons, and loading waits until the SDK state is Initialized. The two
 * full-screen formats share one load cycle and one opening time, which works because neither opens
 * while the other shows. Results go to the overlay, the analytics sink and the public events.
 */
#include "platform/ads/LocalAdNetwork.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/ads/ScreenMetrics.h"
#include "platform/analytics/AnalyticsSink.h"
#include "platform/config/RemoteConfigStore.h"
#include "platform/ui/Button.h"

namespace engine {

namespace {

// Mixed into the game's seed so the network's rolls are its own sequence.
constexpr std::uint64_t SEED_SALT = 0xad5ad5ad5ull;

void Record(std::string_view event, AnalyticsParamList params = {}) {
  AnalyticsSink::Instance().Send(LocalAdNetwork::SERVICE, event, params);
}

// Rounds up, so 4.2 shows as 5. Taking off 1e-6 first keeps rounding noise from adding a second:
// 3.0000001 gives 3, not 4.
int WholeSecondsLeft(double seconds) { return seconds <= 0.0 ? 0 : static_cast<int>(std::ceil(seconds - 1e-6)); }

}  // namespace

LocalAdNetwork::LocalAdNetwork(Scene& scene) : mScene(scene) {
  std::vector<std::string> problems;
  // The store is read only here; later changes to it reach the network only through SetSettings.
  mSettings = AdNetworkSettings::FromConfig(RemoteConfigStore::Instance(), problems);
  for (const std::string& p : problems) spdlog::warn("AdNetwork : setting {}", p);
}

LocalAdNetwork::~LocalAdNetwork() = default;

// Rates at or past the ends are decided without drawing a number, so moving a rate to 0 or 1 also
// shifts which numbers the later rolls get.
bool LocalAdNetwork::Roll(float rate) {
  if (rate >= 1.0f) return true;
  if (rate <= 0.0f) return false;
  return mRng.Value() < rate;
}

void LocalAdNetwork::Initialize(std::string_view appKey) {
  // Rejected counts as already called too, so a refused key cannot be replaced on the same object.
  if (mSdk != SdkState::NotInitialized) {
    spdlog::warn("AdNetwork : Initialize called again; ignored");
    return;
  }
  mAppKey = std::string(appKey);
  if (!AdNetworkSettings::IsValidAppKey(appKey)) {
    mSdk = SdkState::Rejected;
    spdlog::error("AdNetwork : app key '{}' is not nine lower-case hexadecimal characters; no advertisement will load",
                  appKey);
    Record("ads_sdk_rejected", {{"app_key", mAppKey}});
    return;
  }
  mRng.Seed(mScene.Rng().GetSeed() ^ SEED_SALT);
  // Build has to run before the subscriptions below: the button pointers are null until then.
  mOverlay.Build(mScene);
  mCreativeClick = mOverlay.InterstitialCreativeButton()->OnClick.Subscribe([this] { ClickInterstitial(); });
  mInterstitialCloseClick = mOverlay.InterstitialCloseButton()->OnClick.Subscribe([this] { CloseInterstitial(); });
  mRewardedCloseClick = mOverlay.RewardedCloseButton()->OnClick.Subscribe([this] { CloseRewardedVideo(); });
  mSdk = SdkState::Initializing;
  mSdkDue = mClock + mSettings.InitSeconds;
}

// Overwrites whatever state was there, Showing included; that is how closing an advertisement and
// asking for the next one become a single step.
void LocalAdNetwork::StartLoad(AdState& state, double& due) {
  state = AdState::Loading;
  due = mClock + mSettings.LoadSeconds;
}

// --- banner ------------------------------------------------------------------

void LocalAdNetwork::LoadBanner() {
  if (mSdk != SdkState::Initialized) {
    spdlog::warn("AdNetwork : LoadBanner called before the SDK is initialised; ignored");
    return;
  }
  mBannerRequested = true;
  // A repeated call does not restart a running load. While the network waits for a refresh,
  // though, the call replaces the refresh time and loads at once.
  if (mBannerLoading) return;
  mBannerLoading = true;
  mBannerDue = mClock + mSettings.LoadSeconds;
}

void LocalAdNetwork::ShowBanner() {
  // Once set, mBannerLoaded stays set, so the strip can be hidden and shown again without another
  // load.
  if (!mBannerLoaded) {
    spdlog::warn("AdNetwork : ShowBanner called with no banner loaded; ignored");
    return;
  }
  if (!mBannerVisible) {
    mBannerVisible = true;
    mOverlay.SetBannerVisible(true);
    LayoutBanner();
    Record("ads_banner_shown", {{"creative", mBannerCreative}});
  }
  // One impression per creative: hiding and showing the same one records "shown" again but earns
  // nothing more.
  if (mBannerImpressionDue) {
    mBannerImpressionDue = false;
    Impression("Banner", "BannerBidding", mSettings.BannerRevenue);
  }
}

void LocalAdNetwork::HideBanner() {
  // Hiding stops neither loads nor refreshes. A creative that arrives while hidden keeps its
  // impression due until the next ShowBanner.
  if (!mBannerVisible) return;
  mBannerVisible = false;
  mOverlay.SetBannerVisible(false);
  Record("ads_banner_hidden", {{"creative", mBannerCreative}});
}

void LocalAdNetwork::LayoutBanner() {
  const ScreenMetrics& screen = ScreenMetrics::Current();
  // At 320 dpi the 50 points become 100 pixels; rounding keeps the strip a whole number of pixels
  // high.
  mOverlay.LayoutBanner(std::round(screen.PointsToPixels(AdOverlay::BANNER_POINTS)), screen.SafeAreaBottom);
}

void LocalAdNetwork::AdvanceBanner() {
  if (!mBannerRequested || mClock < mBannerDue) return;
  if (!mBannerLoading) {
    // Time for a new creative.
    mBannerLoading = true;
    mBannerDue = mClock + mSettings.LoadSeconds;
    return;
  }
  mBannerLoading = false;
  const bool filled = Roll(mSettings.BannerFillRate);
  const bool refresh = mSettings.BannerRefreshSeconds > 0.0f;
  // The refresh wait starts when a load ends, filled or not. With a load of 1 s and a refresh of
  // 30 s, results come about 31 s apart. With refresh off the request is dropped, so even a
  // no-fill is not retried until LoadBanner is called again.
  mBannerDue = refresh ? mClock + mSettings.BannerRefreshSeconds : 0.0;
  if (!refresh) mBannerRequested = false;
  if (filled) {
    mBannerLoaded = true;
    ++mBannerCreative;
    mBannerImpressionDue = true;
    mOverlay.SetBannerCreative(mBannerCreative);
    Record("ads_banner_loaded", {{"creative", mBannerCreative}});
    // A visible strip shows the new creative at once.
    if (mBannerVisible) {
      mBannerImpressionDue = false;
      Impression("Banner", "BannerBidding", mSettings.BannerRevenue);
    }
    // Raised after the loaded flag is set, so a handler may call ShowBanner straight away.
    OnBannerLoaded.Raise();
  } else {
    // A banner already on screen keeps its last creative.
    const std::string message(NO_FILL);
    Record("ads_banner_failed", {{"error", message}});
    OnBannerFailed.Raise(message);
  }
}

// --- loading full-screen formats ----------------------------------------------

void LocalAdNetwork::AdvanceLoad(AdState& state, double& due, float fillRate, std::string_view loadedEvent,
                                 std::string_view noFillEvent) {
  // Retrying only starts the load. With a retry of 5 s and a load of 2 s, a no-fill at 10 s loads
  // again at 15 s and rolls at 17 s. Idle and Ready fall through both tests unchanged.
  if (state == AdState::WaitingToRetry && mClock >= due) {
    StartLoad(state, due);
    return;
  }
  if (state != AdState::Loading || mClock < due) return;
  if (Roll(fillRate)) {
    state = AdState::Ready;
    Record(loadedEvent);
  } else {
    state = AdState::WaitingToRetry;
    due = mClock + mSettings.RetrySeconds;
    Record(noFillEvent);
  }
}

// --- interstitial ---------------------------------------------------------------

bool LocalAdNetwork::IsInterstitialReady() const {
  return mSdk == SdkState::Initialized && mInterstitial == AdState::Ready && !IsShowingFullScreen();
}

void LocalAdNetwork::ShowInterstitial() {
  if (!IsInterstitialReady()) {
    spdlog::warn("AdNetwork : ShowInterstitial called with no interstitial ready; ignored");
    return;
  }
  // Set before any event is raised, so a handler that asks for another full-screen advertisement
  // is refused.
  mInterstitial = AdState::Showing;
  mShownAt = mClock;
  // Decided once at opening; in interactive mode no number is drawn.
  mClickPlanned = !mSettings.Interactive && Roll(mSettings.InterstitialClickRate);
  mOverlay.SetInterstitialVisible(true);
  mOverlay.SetInterstitialCloseCountdown(WholeSecondsLeft(mSettings.InterstitialCloseDelaySeconds));
  Record("ads_interstitial_opened");
  OnInterstitialOpened.Raise();
  OnInterstitialShown.Raise();
  Impression("Interstitial", "InterstitialBidding", mSettings.InterstitialRevenue);
}

void LocalAdNetwork::ClickInterstitial() {
  if (mInterstitial != AdState::Showing) return;
  spdlog::info("AdNetwork : interstitial clicked (the advertiser's page would open here)");
  Record("ads_interstitial_clicked");
  OnInterstitialClicked.Raise();
}

bool LocalAdNetwork::CloseInterstitial() {
  if (mInterstitial != AdState::Showing) return false;
  // The same 1e-6 allowance as in WholeSecondsLeft, so the close is accepted as soon as the
  // countdown reads 0. With a delay of 5 s, 4.9999995 s already passes both.
  if (mClock - mShownAt + 1e-6 < mSettings.InterstitialCloseDelaySeconds) return false;
  CloseInterstitialNow();
  return true;
}

void LocalAdNetwork::CloseInterstitialNow() {
  StartLoad(mInterstitial, mInterstitialDue);  // the next one, right away
  mOverlay.SetInterstitialVisible(false);
  // Recorded before the event, because a handler may open the rewarded video and so overwrite
  // mShownAt.
  Record("ads_interstitial_closed", {{"seconds", mClock - mShownAt}});
  OnInterstitialClosed.Raise();
}

void LocalAdNetwork::AdvanceInterstitial() {
  if (mInterstitial != AdState::Showing) {
    AdvanceLoad(mInterstitial, mInterstitialDue, mSettings.InterstitialFillRate, "ads_interstitial_loaded",
                "ads_interstitial_no_fill");
    return;
  }
  const double elapsed = mClock - mShownAt;
  mOverlay.SetInterstitialCloseCountdown(WholeSecondsLeft(mSettings.InterstitialCloseDelaySeconds - elapsed));
  if (mSettings.Interactive) return;
  if (mClickPlanned && elapsed >= mSettings.InterstitialSeconds * 0.5) {
    // Cleared first, so the planned click happens once, halfway through: at 3 s of a 6 s
    // interstitial.
    mClickPlanned = false;
    ClickInterstitial();
  }
  // Goes past the close-delay check on purpose of timing alone: an InterstitialSeconds shorter
  // than the delay still closes on time.
  if (elapsed + 1e-6 >= mSettings.InterstitialSeconds) CloseInterstitialNow();
}

// --- rewarded video ---------------------------------------------------------------

bool LocalAdNetwork::IsRewardedVideoAvailable() const {
  return mSdk == SdkState::Initialized && mRewarded == AdState::Ready && !IsShowingFullScreen();
}

void LocalAdNetwork::ShowRewardedVideo() {
  if (!IsRewardedVideoAvailable()) {
    spdlog::warn("AdNetwork : ShowRewardedVideo called with no video available; the result is Failed");
    Record("ads_rewarded_unavailable");
    // The callback runs inside this call, with no opened or closed event around it.
    if (mResultCallback) mResultCallback(RewardedAdResult::Failed);
    return;
  }
  mRewarded = AdState::Showing;
  mShownAt = mClock;
  mRewardEarned = false;
  // Failure is the network's; skipping is the viewer's, and a window has a real one.
  mRewardedPlan = Planned::Finish;
  // The skip is rolled only if the failure roll misses: with rates 0.1 and 0.2, a skip comes up
  // 0.9 * 0.2 = 18% of the time.
  if (Roll(mSettings.RewardedFailRate))
    mRewardedPlan = Planned::Fail;
  else if (!mSettings.Interactive && Roll(mSettings.RewardedSkipRate))
    mRewardedPlan = Planned::Skip;
  mOverlay.SetRewardedVisible(true);
  Record("ads_rewarded_opened");
  OnRewardedVideoOpened.Raise();
  if (mRewardedPlan == Planned::Fail) {
    // It never starts playing: no "shown", no impression.
    mOverlay.SetRewardedLoading();
    return;
  }
  mOverlay.SetRewardedProgress(0.0f, WholeSecondsLeft(mSettings.RewardedSeconds));
  OnRewardedVideoShown.Raise();
  Impression("Rewarded Video", "RewardedBidding", mSettings.RewardedRevenue);
}

bool LocalAdNetwork::CloseRewardedVideo() {
  if (mRewarded != AdState::Showing) return false;
  // Closing a video that is still waiting to fail also counts as Skipped, since nothing was
  // earned.
  FinishRewarded(mRewardEarned ? RewardedAdResult::Finished : RewardedAdResult::Skipped);
  return true;
}

// Callers work out the result beforehand, as the earned flag is cleared here. The state has left
// Showing before the event and the callback run, so either may open an interstitial that is ready.
void LocalAdNetwork::FinishRewarded(RewardedAdResult result) {
  StartLoad(mRewarded, mRewardedDue);
  mRewardEarned = false;
  mOverlay.SetRewardedVisible(false);
  Record("ads_rewarded_closed", {{"result", ToString(result)}, {"seconds", mClock - mShownAt}});
  OnRewardedVideoClosed.Raise();
  if (mResultCallback) mResultCallback(result);
}

void LocalAdNetwork::AdvanceRewarded() {
  if (mRewarded != AdState::Showing) {
    AdvanceLoad(mRewarded, mRewardedDue, mSettings.RewardedFillRate, "ads_rewarded_loaded", "ads_rewarded_no_fill");
    return;
  }
  const double elapsed = mClock - mShownAt;
  if (mRewardedPlan == Planned::Fail) {
    if (elapsed + 1e-6 >= mSettings.RewardedFailAfterSeconds) FinishRewarded(RewardedAdResult::Failed);
    return;
  }
  // A skip counts only before the end. For a 30 s video with a skip at 10 s, a long frame from 9 s
  // to 31 s misses it and the video finishes.
  if (mRewardedPlan == Planned::Skip && elapsed + 1e-6 >= mSettings.RewardedSkipAfterSeconds &&
      elapsed < mSettings.RewardedSeconds) {
    FinishRewarded(RewardedAdResult::Skipped);
    return;
  }
  const double length = mSettings.RewardedSeconds;
  if (elapsed + 1e-6 < length) {
    mOverlay.SetRewardedProgress(length > 0.0 ? static_cast<float>(elapsed / length) : 1.0f,
                                 WholeSecondsLeft(length - elapsed));
    return;
  }
  // In interactive mode the video stays open and this repeats each frame until CloseRewardedVideo
  // reports Finished.
  mRewardEarned = true;
  mOverlay.SetRewardedEarned();
  if (!mSettings.Interactive) FinishRewarded(RewardedAdResult::Finished);
}

// --- shared -------------------------------------------------------------------------

void LocalAdNetwork::Impression(std::string_view unit, std::string_view instance, double revenue) {
  AdImpression imp;
  imp.AdNetwork = std::string(NETWORK_NAME);
  imp.AdUnit = std::string(unit);
  imp.InstanceName = std::string(instance);
  imp.Revenue = revenue;
  imp.Precision = std::string(PRECISION);
  Record("ads_impression", {{"ad_network", imp.AdNetwork},
                            {"ad_unit", imp.AdUnit},
                            {"instance_name", imp.InstanceName},
                            {"revenue", imp.Revenue},
                            {"precision", imp.Precision}});
  // The impression is a local passed by reference; a subscriber that keeps it must copy it.
  OnImpression.Raise(imp);
}

float LocalAdNetwork::FullScreenElapsed() const {
  return IsShowingFullScreen() ? static_cast<float>(mClock - mShownAt) : 0.0f;
}

void LocalAdNetwork::OnPhase(FramePhase phase) {
  // Acting on one phase only keeps the frame's delta from being added more than once.
  if (phase != FramePhase::Tweens) return;
  mClock += mScene.GetTime().UnscaledDeltaTime;
  if (mSdk == SdkState::Initializing && mClock + 1e-9 >= mSdkDue) {
    // Set before OnSdkInitialized is raised, so a handler can already call LoadBanner. Both
    // full-screen loads are running by then, but neither is ready.
    mSdk = SdkState::Initialized;
    spdlog::info("AdNetwork : SDK initialised with app key {}", mAppKey);
    Record("ads_sdk_initialized", {{"app_key", mAppKey}});
    StartLoad(mInterstitial, mInterstitialDue);
    StartLoad(mRewarded, mRewardedDue);
    OnSdkInitialized.Raise();
  }
  if (mSdk != SdkState::Initialized) return;
  AdvanceBanner();
  if (mBannerVisible) LayoutBanner();  // follows window resizes
  AdvanceInterstitial();
  AdvanceRewarded();
}

}  // namespace engine
