#pragma once
// Start-up of the analytics and crash-reporting SDK, its level and advertising
// events, and the revenue of every ad impression. One instance for the whole
// process. The SDK is a local layer: its events go to the analytics sink under
// the service "Firebase"; its dependency check runs on a background task whose
// result the main thread picks up (the setting "Firebase.DependencyStatus",
// "Available" by default, lets a test or a player see the failure path).
#include <future>
#include <string>
#include <string_view>
#include <vector>

#include "core/CustomBehaviour.h"
#include "platform/analytics/AnalyticsParam.h"
#include "platform/core/Event.h"
#include "services/FirebaseApp.h"

namespace engine {
class Scene;
struct AdImpression;
}  // namespace engine

class FirebaseManager : public CustomBehaviour {
 public:
  static constexpr const char* DEPENDENCY_STATUS_SETTING = "Firebase.DependencyStatus";
  static constexpr const char* STATUS_AVAILABLE = "Available";
  // Every status the dependency check can report.
  static constexpr const char* DEPENDENCY_STATUSES[] = {"Available",
                                                        "UnavailableDisabled",
                                                        "UnavailableInvalid",
                                                        "UnavailableMissing",
                                                        "UnavailablePermission",
                                                        "UnavailableUpdating",
                                                        "UnavailableUpdaterequired",
                                                        "UnavailableOther"};
  // The SDK's standard level-up event and its level parameter.
  static constexpr const char* EVENT_LEVEL_UP = "level_up";
  static constexpr const char* PARAMETER_LEVEL = "level";
  static constexpr const char* EVENT_WATCH_REWARDED = "watch_rewarded";
  static constexpr const char* LEVEL_COMPLETED_PREFIX = "level_completed_";
  static constexpr const char* AD_IMPRESSION = "ad_impression";
  static constexpr const char* CUSTOM_AD_IMPRESSION = "custom_ad_impression";

  // Completed levels that get their own "level_completed_<n>" event.
  static const std::vector<int> FirebaseEventCompletedLevels;

  // The stored instance, else the first one in the scene, else a new node
  // named "FirebaseManager" carrying a new instance. The result is stored.
  static FirebaseManager* Instance(engine::Scene* scene);
  static FirebaseManager* Current() { return sInstance; }

  // The SDK's app, once its dependency check has succeeded.
  const FirebaseApp* App = nullptr;

  void Initialize(GameManager* gameManager) override;
  // Set-up of the single instance in its first frame; a second instance
  // removes its own node.
  void Start() override;
  // Picks up the dependency check's result.
  void Update() override;
  void OnDestroy() override;

  void SendLevelUpEvent();
  void SendLevelCompletedEvent();
  void SendWatchedRewardedEvent();

  // The status the dependency check reported; empty while it runs.
  const std::string& DependencyStatus() const { return mDependencyStatus; }
  const std::string& LogLevel() const { return mLogLevel; }

 private:
  int CurrentLevelNumber() const;
  void OnAdImpression(const engine::AdImpression& impression);
  static void LogEvent(std::string_view name, engine::AnalyticsParamList params = {});

  static FirebaseManager* sInstance;
  std::future<std::string> mDependencyCheck;
  std::string mDependencyStatus;
  std::string mLogLevel = "Info";
  engine::Subscription mImpressionSubscription;
  bool mSetUp = false;
};
