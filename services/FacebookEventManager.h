#pragma once
// Milestone counts for the social network's app events: advertisements
// watched, levels completed and minutes played, with the counters kept in the
// saved "FacebookData" record. It listens by itself: to the ads wrapper's
// interstitial-shown and rewarded-video-shown events and to OnLevelCompleted.
// The app-events SDK is a local layer: its events go to the analytics sink
// under the service "Facebook", a value to sum as the parameter "_valueToSum".
#include <optional>
#include <string_view>
#include <vector>

#include "core/CustomBehaviour.h"
#include "platform/analytics/AnalyticsParam.h"
#include "platform/core/Event.h"
#include "services/FacebookData.h"

class FacebookEventManager : public CustomBehaviour {
 public:
  static constexpr const char* VALUE_TO_SUM = "_valueToSum";

  std::vector<int> WatchedRwdVideoCounts = {1, 2, 3, 5};
  std::vector<int> WatchedInterCounts = {3, 5, 7, 10};
  std::vector<int> TimeSpendList = {5, 10, 15, 20, 25};  // minutes
  std::vector<int> LevelCompletedList = {5, 10, 15, 20, 30, 40, 50, 60, 70, 80, 90, 100, 120, 150};

  void Initialize(GameManager* gameManager) override;
  // Counts play time towards the minute marks (scaled time: a paused game does not count).
  void LateUpdate() override;
  // Keeps the seconds counted since the last save when the game ends.
  void OnDestroy() override;

  // "Reset all": forgets every counter and writes nothing more (the store is
  // wiped next and the scene loaded again, which is no quit).
  void ClearForFreshInstall();

  const FacebookData& GetFacebookData() const { return mFacebookData; }
  bool CanRun() const { return mCanRun; }

 private:
  void OnInterstitialShown();
  void OnRewardedVideoShown();
  void OnLevelCompleted();
  void Save();
  static void LogAppEvent(std::string_view name, std::optional<float> valueToSum,
                          engine::AnalyticsParamList params);

  FacebookData mFacebookData;
  bool mCanRun = false;
  bool mDirty = false;  // seconds counted since the last save
  bool mClearedForFreshInstall = false;
  engine::SubscriptionList mSubscriptions;
};
