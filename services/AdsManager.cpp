/*
 * Runs the game's advertising: the banner, timed interstitials, rewarded videos, and the saved
 * levels and boost that go with rewards. Start claims the single instance and connects the ad
 * network, whose events pause the game, show the banner and restart the interstitial timer.
 * Initialize loads the saved record and begins the first wait. An interstitial appears only once
 * that wait has run out and the player returns to the main menu or ShowInterstitial is called
 * directly. Play time is saved between sessions so that the longer first wait can be spread over
 * several starts.
 */
#include "services/AdsManager.h"

#include <spdlog/spdlog.h>

#include <climits>
#include <cmath>
#include <string>

#include "config/DefaultConfigValues.h"
#include "config/RemoteConfigManager.h"
#include "core/Constants.h"
#include "core/GameManager.h"
#include "platform/ads/LocalAdNetwork.h"
#include "platform/ads/ScreenMetrics.h"
#include "platform/core/Scene.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/tween/TweenManager.h"
#include "services/CustomEventManager.h"
#include "services/FirebaseManager.h"
#include "services/SavedRecord.h"
#include "services/SingleInstance.h"

namespace Kivra::Ads {

namespace {

using Defaults = Kivra::RemoteConfig::DefaultConfigValues;

// Remote values, with the compiled-in defaults when the scene has no configuration.
const RemoteConfigManager* Config(const GameManager* gm) { return gm ? gm->RemoteConfigManager : nullptr; }
// The configuration is looked up again at each read, so a value held in a variable is no longer
// current after the configuration changes.
bool IsBannerOn(const GameManager* gm) { return Config(gm) ? Config(gm)->IsBannerOn() : Defaults::IS_BANNER_ON; }
bool IsInterOn(const GameManager* gm) { return Config(gm) ? Config(gm)->IsInterOn() : Defaults::IS_INTER_ON; }
// The timer values are in whole seconds, the same unit as the stored play time.
int DefaultInterTimer(const GameManager* gm) {
  return Config(gm) ? Config(gm)->GetDefaultInterstitialTimer() : Defaults::DEFAULT_INTER_TIMER;
}
int FirstInstallInterTimer(const GameManager* gm) {
  return Config(gm) ? Config(gm)->GetFirstInstallInterTimer() : Defaults::FIRST_INSTALL_INTER_TIMER;
}
int NewSessionInterTimer(const GameManager* gm) {
  return Config(gm) ? Config(gm)->GetNewSessionInterTimer() : Defaults::NEW_SESSION_INTER_TIMER;
}
int AfterRwInterTimer(const GameManager* gm) {
  return Config(gm) ? Config(gm)->GetAfterRWInterTimer() : Defaults::AFTER_RW_INTER_TIMER;
}
int GateBaseBoostLevelCount(const GameManager* gm) {
  return Config(gm) ? Config(gm)->GetGateBaseAfterRwdBoostLevelCount() : Defaults::GATE_BASE_AFTER_RW_BOOST_LEVEL_COUNT;
}

}  // namespace

// Start claims this when it is empty, and only the owner's OnDestroy clears it, so a later scene
// can have a new instance.
AdsManager* AdsManager::sInstance = nullptr;

AdsManager* AdsManager::Instance(engine::Scene* scene) { return FindOrCreateInstance(sInstance, scene, "AdsManager"); }

void AdsManager::Log(std::string_view line) const {
  if (IsDebugModeOn) spdlog::info("AdsManager : {}", line);
}

// --- life cycle ------------------------------------------------------------------

void AdsManager::Initialize(GameManager* gameManager) {
  CustomBehaviour::Initialize(gameManager);
  // Cleared first so that a second Initialize does not leave two handlers, which would count each
  // completed level twice.
  mGameSubscriptions.Clear();
  // Loaded before the level handler is subscribed: that handler saves mAdsData, and would
  // otherwise overwrite the stored record with defaults.
  SavedRecord::Load(Constants::ADS_DATA_KEY, mAdsData);
  mCanBannerShow = true;
  RestartInterstitialTimer(StartupInterstitialTime());
  if (gameManager) {
    mGameSubscriptions += gameManager->OnLevelCompleted.Subscribe([this] { OnLevelCompleted(); });
    mGameSubscriptions += gameManager->OnResetToMainMenu.Subscribe([this] { OnResetToMainMenu(); });
  }
}

void AdsManager::Start() {
  if (!sInstance) sInstance = this;
  if (sInstance != this) {
    // The game has its advertising already: this copy goes, handlers first.
    mGameSubscriptions.Clear();
    mInterstitialTimerTween.Kill();
    GetScene()->Destroy(GetNode());
    return;
  }
  // The network is connected once; a repeated Start by the owner adds no second set of handlers.
  if (!mNetwork) SetUpOutsideComponents();
}

void AdsManager::OnDestroy() {
  mGameSubscriptions.Clear();
  mNetworkSubscriptions.Clear();
  mInterstitialTimerTween.Kill();
  // A duplicate stops here. The result callback and the play time belong to the surviving
  // instance, and must not be removed or counted again by a copy.
  if (sInstance != this) return;
  // The callback captures this, so the network must drop it before the object goes.
  if (mNetwork) mNetwork->SetRewardedResultCallback(nullptr);
  // Quitting before the first interstitial was ever allowed: keep the time
  // played, so the first-install wait is counted over several starts.
  if (!mIsFirstInterstitialTimerEnded) SavePlayTime();
  sInstance = nullptr;
}

void AdsManager::SetUpOutsideComponents() {
  engine::LocalAdNetwork& network = GetScene()->GetSystem<engine::LocalAdNetwork>();
  // Stored before the network starts, because OnSdkInitialized uses the pointer without a check.
  mNetwork = &network;
  mAppKey = network.Settings().AppKey;
  // 1. The wrapper's events.
  mNetworkSubscriptions += network.OnSdkInitialized.Subscribe([this] { OnSdkInitialized(); });
  mNetworkSubscriptions += network.OnBannerLoaded.Subscribe([this] { OnBannerLoaded(); });
  mNetworkSubscriptions += network.OnBannerFailed.Subscribe(
      [this](const std::string& message) { Log(std::string(" Banner Not Loaded: Error") + message); });
  mNetworkSubscriptions += network.OnInterstitialClicked.Subscribe([this] {
    if (mGameManager && mGameManager->CustomEventManager) mGameManager->CustomEventManager->SendIntAdTapped();
  });
  mNetworkSubscriptions += network.OnInterstitialShown.Subscribe([this] {
    if (mGameManager && mGameManager->CustomEventManager) mGameManager->CustomEventManager->SendIntAdImpression();
  });
  mNetworkSubscriptions += network.OnRewardedVideoShown.Subscribe([this] {
    if (mGameManager && mGameManager->CustomEventManager) mGameManager->CustomEventManager->SendRwAdImpression();
  });
  // 2. Start it with the app key; 3. the rewarded result comes back here.
  network.Initialize(mAppKey);
  network.SetRewardedResultCallback([this](engine::RewardedAdResult result) { OnRewardedAdResult(result); });
  // 4. The mediation layer: full-screen advertisements pause the game.
  mNetworkSubscriptions += network.OnInterstitialOpened.Subscribe([this] {
    if (mGameManager) mGameManager->PauseGame();
  });
  // The next wait starts at closing, not at showing, and with the full default time.
  mNetworkSubscriptions += network.OnInterstitialClosed.Subscribe([this] {
    if (mGameManager) mGameManager->UnpauseGame();
    RestartInterstitialTimer(DefaultInterTimer(mGameManager));
  });
  mNetworkSubscriptions += network.OnRewardedVideoOpened.Subscribe([this] {
    if (mGameManager) mGameManager->PauseGame();
  });
  mNetworkSubscriptions += network.OnRewardedVideoClosed.Subscribe([this] {
    if (mGameManager) mGameManager->UnpauseGame();
  });
}

// --- banner -------------------------------------------------------------------------

void AdsManager::OnSdkInitialized() {
  Log("Banner Loading Start");
  mNetwork->LoadBanner();
}

void AdsManager::OnBannerLoaded() {
  Log("Banner Loaded");
  mIsBannerLoaded = true;
  const engine::ScreenMetrics& screen = engine::ScreenMetrics::Current();
  // The height in points is scaled by the screen density, rounded, and only then extended by the
  // bottom inset. For example, 50 points at 2.5 times the baseline density give 125, and an inset
  // of 34 makes 159.
  mCalculatedBannerHeight =
      std::nearbyint(screen.Dpi / engine::ScreenMetrics::BASELINE_DPI * BANNER_HEIGHT_POINTS) + screen.SafeAreaBottom;
  if (mCanBannerShow)
    ShowBanner();
  else
    HideBanner();
}

void AdsManager::ShowBanner() {
  // Creative mode keeps the banner away until it is switched off again.
  if (!mIsBannerLoaded || !mCanBannerShow || !IsBannerOn(mGameManager) || !mNetwork) return;
  mNetwork->ShowBanner();
  // Listeners get the height at every successful call, even if the banner was already showing.
  OnBannerShowed.Raise(mCalculatedBannerHeight);
  Log("Banner Showed");
}

void AdsManager::HideBanner() {
  if (!mIsBannerLoaded || !mNetwork) return;
  mNetwork->HideBanner();
  OnBannerHided.Raise();
}

void AdsManager::SetCreativeModeActive(bool isActive) {
  mIsCreativeModeOn = isActive;
  // Set before hiding, so ShowBanner is refused from here on. Switching the mode off only lifts
  // the refusal; the banner returns at the next ShowBanner call.
  mCanBannerShow = !isActive;
  if (isActive) HideBanner();
}

// --- interstitial ---------------------------------------------------------------------

int AdsManager::StartupInterstitialTime() {
  engine::KeyValueStore& store = engine::KeyValueStore::Instance();
  int played = store.GetInt(Constants::INTERSTITIAL_TIMER_KEY, 0);
  if (played < 0) {
    spdlog::warn("AdsManager : stored {} = {} is negative; counted as 0", Constants::INTERSTITIAL_TIMER_KEY, played);
    played = 0;
  }
  // Play time is measured from this point, in unscaled time, so seconds spent paused count too.
  mPlayTimeCounted = GetTime().UnscaledTime;
  const int firstInstall = FirstInstallInterTimer(mGameManager);
  // With a first wait of 300, a stored 100 leaves 200 to wait and a stored 300 leaves 0. Only from
  // 301 on does the shorter or longer new-session wait apply.
  if (firstInstall < played) {
    mIsFirstInterstitialTimerEnded = true;
    return NewSessionInterTimer(mGameManager);
  }
  mIsFirstInterstitialTimerEnded = false;
  return firstInstall - played;
}

void AdsManager::RestartInterstitialTimer(int time) {
  mTimer = static_cast<float>(time);
  mIsInterstitialTimerUp = false;
  // Without this an earlier call could fire during the new wait and mark it as over too soon.
  mInterstitialTimerTween.Kill();
  if (!GetScene()) return;
  // Scaled time: the timer stands still while an advertisement pauses the game.
  mInterstitialTimerTween = engine::Tweens(*GetScene()).DelayedCall(static_cast<float>(time > 0 ? time : 0), [this] {
    OnInterstitialTimerUp();
  });
  Log("InterstitialTime : " + std::to_string(time));
}

void AdsManager::OnInterstitialTimerUp() {
  mIsInterstitialTimerUp = true;
  SavePlayTime();
}

void AdsManager::ClearForFreshInstall() {
  // While this is set, SavePlayTime and SaveAdsData write nothing, so OnDestroy cannot put old
  // progress back into the store.
  mClearedForFreshInstall = true;
  mInterstitialTimerTween.Kill();
  mAdsData = AdsData{};
  mIsInterstitialTimerUp = false;
  mIsFirstInterstitialTimerEnded = false;
  mPlayTimeCounted = GetTime().UnscaledTime;
}

void AdsManager::SavePlayTime() {
  if (mClearedForFreshInstall) return;
  // Only the seconds not yet added: the timer fires many times in a session
  // and each second of play must count once.
  const double uncounted = GetTime().UnscaledTime - mPlayTimeCounted;
  // Only whole seconds are stored. With 12.7 uncounted, 12 are added and the mark moves on by 12,
  // so the remaining 0.7 goes into the next save.
  const double whole = std::floor(uncounted > 0.0 ? uncounted : 0.0);
  engine::KeyValueStore& store = engine::KeyValueStore::Instance();
  // Summed in a wider type and capped at INT_MAX, so a huge stored value cannot overflow. A
  // negative stored value counts as 0.
  const long long stored = store.GetInt(Constants::INTERSTITIAL_TIMER_KEY, 0);
  const long long total = std::max(0LL, stored) + static_cast<long long>(std::min(whole, static_cast<double>(INT_MAX)));
  store.SetInt(Constants::INTERSTITIAL_TIMER_KEY, static_cast<int>(std::min<long long>(total, INT_MAX)));
  store.Save();
  mPlayTimeCounted += whole;
}

void AdsManager::ShowInterstitial() {
  if (!IsInterOn(mGameManager) || mIsCreativeModeOn || !mIsInterstitialTimerUp) return;
  Log("Show Interstitial Called " + std::to_string(GetTime().TimeSinceStart));
  // Not ready: the timer stays run out, so the next chance shows one.
  if (mNetwork && mNetwork->IsInterstitialReady()) mNetwork->ShowInterstitial();
}

void AdsManager::OnResetToMainMenu() {
  // When the check returns true it takes the place of the interstitial. The timer flag stays as it
  // is, so the next return to the menu may show one.
  if (mBoosterOfferCheck && mBoosterOfferCheck()) return;
  ShowInterstitial();
}

// --- rewarded ---------------------------------------------------------------------------

void AdsManager::ShowRewarded(std::function<void()> onSuccessCallBack, std::function<void()> onCancelCallBack) {
  if (mIsCreativeModeOn) {
    // Creative mode grants the reward at once, without the OnRewardedSuccess event, the Firebase
    // event or a timer restart.
    if (onSuccessCallBack) onSuccessCallBack();
    return;
  }
  Log("ShowRewarded Called");
  if (mNetwork && mNetwork->IsRewardedVideoAvailable()) {
    // Stored before the video is requested, so that a result arriving during the call finds the
    // right callbacks.
    mOnRewardedSuccessCallBack = std::move(onSuccessCallBack);
    mOnRewarderCancelCallBack = std::move(onCancelCallBack);
    mNetwork->ShowRewardedVideo();
    return;
  }
  if (mBroadcastMessage)
    mBroadcastMessage(ADS_NOT_READY_MESSAGE, MessageAnimation::Shrink);
  else
    Log(ADS_NOT_READY_MESSAGE);
  if (onCancelCallBack) onCancelCallBack();
}

void AdsManager::OnRewardedAdResult(engine::RewardedAdResult result) {
  Log("RewardedAdResultCallback Triggered Result:" + std::string(engine::ToString(result)));
  const int after = AfterRwInterTimer(mGameManager);
  // Applies to every result, finished or not, and replaces the current wait: with 60 configured
  // and 10 left, the wait becomes 60. Zero or less leaves the timer alone.
  if (after > 0) RestartInterstitialTimer(after);
  // Copies: a callback may ask for the next advertisement, which replaces them.
  if (result == engine::RewardedAdResult::Finished) {
    if (std::function<void()> success = mOnRewardedSuccessCallBack) success();
    OnRewardedSuccess.Raise();
    FirebaseManager* firebase =
        mGameManager && mGameManager->FirebaseManager ? mGameManager->FirebaseManager : FirebaseManager::Current();
    if (firebase) firebase->SendWatchedRewardedEvent();
  } else {
    if (std::function<void()> cancel = mOnRewarderCancelCallBack) cancel();
  }
}

// --- rewarded-effect levels and the gate-base boost ------------------------------------------

void AdsManager::SaveAdsData() {
  if (mClearedForFreshInstall) return;
  SavedRecord::Save(Constants::ADS_DATA_KEY, mAdsData);
}

void AdsManager::IncreaseRwdEffectLevel(RwdEffectType type) {
  switch (type) {
    case RwdEffectType::Milestone:
      ++mAdsData.MilestoneRwEffectLevel;
      break;
    case RwdEffectType::Gate:
      ++mAdsData.GateRwEffectLevel;
      break;
    case RwdEffectType::IncrementalStartValue:
      ++mAdsData.IncrementalRwEffectLevel;
      break;
    case RwdEffectType::None:
      break;
  }
  SaveAdsData();
}

int AdsManager::GetRwdEffectLevel(RwdEffectType type) const {
  switch (type) {
    case RwdEffectType::Milestone:
      return mAdsData.MilestoneRwEffectLevel;
    case RwdEffectType::Gate:
      return mAdsData.GateRwEffectLevel;
    case RwdEffectType::IncrementalStartValue:
      return mAdsData.IncrementalRwEffectLevel;
    case RwdEffectType::None:
      break;
  }
  return 0;
}

void AdsManager::ActivateGateBaseBoost() {
  // Sets the count instead of adding to it: activating with 2 levels left and 3 configured gives
  // 3, not 5.
  mAdsData.GateBaseAfterRwdBoostLevel = GateBaseBoostLevelCount(mGameManager);
  SaveAdsData();
}

void AdsManager::OnLevelCompleted() {
  // Keeps counting below 0; only "above 0" means active.
  if (mAdsData.GateBaseAfterRwdBoostLevel > INT_MIN) --mAdsData.GateBaseAfterRwdBoostLevel;
  SaveAdsData();
}

}  // namespace Kivra::Ads
