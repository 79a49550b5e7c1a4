#pragma once
// The game's single door to advertising; one instance for the whole process.
// It shows the banner, offers interstitials on the way back to the main menu
// when the interstitial timer allows, shows rewarded advertisements on request
// and reports their outcome to the caller, and pauses the game while a
// full-screen advertisement is open. It also keeps the saved rewarded-effect
// levels ("AdsData") and the interstitial play-time counter
// ("InsterstitialRemainingTime"). The advertising itself is the local ad
// network (platform/ads/LocalAdNetwork.h).
#include <functional>
#include <string>
#include <string_view>

#include "core/CustomBehaviour.h"
#include "core/enums/MessageAnimation.h"
#include "core/enums/RwdEffectType.h"
#include "platform/ads/RewardedAdResult.h"
#include "platform/core/Event.h"
#include "platform/tween/Tween.h"
#include "services/AdsData.h"

namespace engine {
class LocalAdNetwork;
class Scene;
}  // namespace engine

namespace Kivra::Ads {

class AdsManager : public CustomBehaviour {
 public:
  // The message shown when a rewarded advertisement is asked for and none is ready.
  static constexpr const char* ADS_NOT_READY_MESSAGE = "Ads not ready...";
  // Banner height in density-independent points, margin included.
  static constexpr float BANNER_HEIGHT_POINTS = 62.0f;

  // The stored instance, else the first one found in the scene, else a new node
  // named "AdsManager" carrying a new instance. The result is stored.
  static AdsManager* Instance(engine::Scene* scene);
  static AdsManager* Current() { return sInstance; }

  // Raised after every rewarded advertisement watched to the end.
  engine::Event<> OnRewardedSuccess;
  // Raised with CalculatedBannerHeight() (pixels) when the banner is shown.
  engine::Event<float> OnBannerShowed;
  engine::Event<> OnBannerHided;
  // Writes the "AdsManager : " log lines.
  bool IsDebugModeOn = true;

  // Base; loads "AdsData"; starts the interstitial timer with the start-up
  // time; subscribes OnLevelCompleted and OnResetToMainMenu.
  void Initialize(GameManager* gameManager) override;
  // The first frame: the single instance sets up the ad network, any other
  // instance removes its own node.
  void Start() override;
  // Drops every handler; the single instance saves the play time when the
  // first-install wait was not over at start-up (the game is quitting).
  void OnDestroy() override;

  // The one way to ask for a rewarded advertisement. In creative mode the
  // success callback runs at once. Without a video: "Ads not ready..." and the
  // cancel callback (when given). Otherwise the callbacks wait for the result.
  void ShowRewarded(std::function<void()> onSuccessCallBack, std::function<void()> onCancelCallBack);
  // An interstitial when interstitials are on, not in creative mode, the timer
  // has run out and one is ready.
  void ShowInterstitial();
  // The banner, when loaded, allowed and switched on remotely.
  void ShowBanner();
  void HideBanner();
  // On: no interstitials, rewarded requests succeed at once, the banner hidden
  // and kept hidden. Off: the banner may show again at its next load.
  void SetCreativeModeActive(bool isActive);

  void IncreaseRwdEffectLevel(RwdEffectType type);
  int GetRwdEffectLevel(RwdEffectType type) const;
  void ActivateGateBaseBoost();
  bool GetIsGateBaseBoostActive() const { return mAdsData.GateBaseAfterRwdBoostLevel > 0; }

  float CalculatedBannerHeight() const { return mCalculatedBannerHeight; }

  // "Reset all": forgets the rewarded-effect levels and the play time, and
  // writes nothing more (the store is wiped next and the scene loaded again,
  // which is no quit: the time played is not saved into the fresh store).
  void ClearForFreshInstall();
  bool IsClearedForFreshInstall() const { return mClearedForFreshInstall; }

  // Starts the interstitial timer over with `time` seconds of scaled game time.
  void RestartInterstitialTimer(int time);

  // --- links to the rest of the game ---
  // Shows a broadcast message (the panel manager's ShowBroadcastMessageTo).
  // Unset, the message is only logged.
  void SetBroadcastMessageHandler(std::function<void(std::string_view, MessageAnimation)> handler) {
    mBroadcastMessage = std::move(handler);
  }
  // Whether a booster waits to show its offer on the main menu (the booster
  // manager's HasAnyOfferToShowOnResetToMainMenu); no interstitial then.
  void SetBoosterOfferCheck(std::function<bool()> check) { mBoosterOfferCheck = std::move(check); }

  // --- state (debug console, tests) ---
  const AdsData& GetAdsData() const { return mAdsData; }
  bool IsInterstitialTimerUp() const { return mIsInterstitialTimerUp; }
  // Length of the interstitial timer last started, seconds.
  float GetTimer() const { return mTimer; }
  bool IsFirstInterstitialTimerEnded() const { return mIsFirstInterstitialTimerEnded; }
  bool IsBannerLoaded() const { return mIsBannerLoaded; }
  bool CanBannerShow() const { return mCanBannerShow; }
  bool IsCreativeModeOn() const { return mIsCreativeModeOn; }
  const std::string& AppKey() const { return mAppKey; }
  // The ad network, once set up.
  engine::LocalAdNetwork* Network() const { return mNetwork; }

 private:
  void SetUpOutsideComponents();
  void OnSdkInitialized();
  void OnBannerLoaded();
  void OnRewardedAdResult(engine::RewardedAdResult result);
  void OnInterstitialTimerUp();
  void OnResetToMainMenu();
  void OnLevelCompleted();
  int StartupInterstitialTime();
  // Adds the whole seconds of real time not yet counted to the stored play time.
  void SavePlayTime();
  void SaveAdsData();
  void Log(std::string_view line) const;

  std::function<void()> mOnRewardedSuccessCallBack;
  std::function<void()> mOnRewarderCancelCallBack;
  std::string mAppKey;
  bool mCanBannerShow = true;
  bool mIsInterstitialTimerUp = false;
  bool mIsBannerLoaded = false;
  bool mIsFirstInterstitialTimerEnded = false;
  float mCalculatedBannerHeight = 0.0f;
  engine::Tween mInterstitialTimerTween;
  AdsData mAdsData;
  float mTimer = 0.0f;
  bool mIsCreativeModeOn = false;
  bool mClearedForFreshInstall = false;

  engine::LocalAdNetwork* mNetwork = nullptr;
  // Real seconds already added to the stored play time.
  double mPlayTimeCounted = 0.0;
  std::function<void(std::string_view, MessageAnimation)> mBroadcastMessage;
  std::function<bool()> mBoosterOfferCheck;
  engine::SubscriptionList mGameSubscriptions;
  engine::SubscriptionList mNetworkSubscriptions;

  static AdsManager* sInstance;
};

}  // namespace Kivra::Ads
