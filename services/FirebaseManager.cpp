/*
 * Runs the SDK's start-up check and sends level and advertising events to the analytics sink.
 * Start settles which instance stays, launches the check and subscribes to ad impressions; Update
 * polls for the answer and sets App on success. Events pass through LogEvent, which does not wait
 * for the check.
 */
#include "services/FirebaseManager.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <span>
#include <chrono>
#include <string>

#include "core/GameManager.h"
#include "level/LevelManager.h"
#include "platform/ads/AdImpression.h"
#include "platform/ads/LocalAdNetwork.h"
#include "platform/analytics/AnalyticsSink.h"
#include "platform/config/RemoteConfigStore.h"
#include "platform/core/Scene.h"
#include "services/AnalyticsServices.h"
#include "services/SingleInstance.h"

// Set by Instance or by the first Start, and cleared when that same object is destroyed.
FirebaseManager* FirebaseManager::sInstance = nullptr;

const std::vector<int> FirebaseManager::FirebaseEventCompletedLevels = {5, 10, 15, 20, 30, 40, 50, 60, 70, 80, 90, 100};

namespace {

// The status the check will report: the setting, when it names one.
std::string ConfiguredStatus() {
  // The match is exact, including case: "available" is not a known status and falls back to
  // "Available" with a warning.
  const std::string status = engine::RemoteConfigStore::Instance().GetString(FirebaseManager::DEPENDENCY_STATUS_SETTING,
                                                                             FirebaseManager::STATUS_AVAILABLE);
  for (const char* known : FirebaseManager::DEPENDENCY_STATUSES)
    if (status == known) return status;
  spdlog::warn("Firebase : setting {} = '{}' is not a dependency status; using {}",
               FirebaseManager::DEPENDENCY_STATUS_SETTING, status, FirebaseManager::STATUS_AVAILABLE);
  return FirebaseManager::STATUS_AVAILABLE;
}

}  // namespace

FirebaseManager* FirebaseManager::Instance(engine::Scene* scene) {
  return FindOrCreateInstance(sInstance, scene, "FirebaseManager");
}

void FirebaseManager::Initialize(GameManager* gameManager) { CustomBehaviour::Initialize(gameManager); }

void FirebaseManager::Start() {
  if (!sInstance) sInstance = this;
  // A second instance leaves before the check and the subscription, so impressions are not sent
  // twice.
  if (sInstance != this) {
    GetScene()->Destroy(GetNode());
    return;
  }
  if (mSetUp) return;
  mSetUp = true;
  // Check and fix the SDK's dependencies off the main thread; Update takes the answer.
#ifdef __EMSCRIPTEN__
  // The browser build has no threads (an async task would never start): the answer is ready at once.
  std::promise<std::string> answer;
  answer.set_value(ConfiguredStatus());
  // The future shares the stored answer, so it stays readable after the local promise is gone.
  mDependencyCheck = answer.get_future();
#else
  // The setting is read here, on the calling thread, and the task only returns its copy. The async
  // policy matters: a deferred task would never report ready to the poll in Update.
  mDependencyCheck = std::async(std::launch::async, [status = ConfiguredStatus()] { return status; });
#endif
  mImpressionSubscription = GetScene()->GetSystem<engine::LocalAdNetwork>().OnImpression.Subscribe(
      [this](const engine::AdImpression& impression) { OnAdImpression(impression); });
}

void FirebaseManager::Update() {
  // Taking the answer with get leaves the future invalid, so the code below runs once; before
  // Start it is invalid too.
  if (!mDependencyCheck.valid()) return;
  // A zero wait only polls, so a running check does not hold up the frame.
  if (mDependencyCheck.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  mDependencyStatus = mDependencyCheck.get();
  mLogLevel = "Debug";
  if (mDependencyStatus == STATUS_AVAILABLE) {
    App = &FirebaseApp::DefaultInstance();
    spdlog::info("Firebase : dependencies available; app {} ready", App->Name);
  } else {
    spdlog::error("Firebase : could not resolve all Firebase dependencies: {}", mDependencyStatus);
  }
}

void FirebaseManager::OnDestroy() {
  // The callback captures this object, so it must be gone before the object is.
  mImpressionSubscription.Unsubscribe();
  // A check still running must not outlive the manager unobserved.
  if (mDependencyCheck.valid()) mDependencyCheck.wait();
  // A removed second instance must not clear the pointer to the one that stays.
  if (sInstance == this) sInstance = nullptr;
}

int FirebaseManager::CurrentLevelNumber() const {
  // Without a level manager the result is 0, which is not in the completed list; the level-up
  // event would carry the 0.
  return mGameManager && mGameManager->LevelManager ? mGameManager->LevelManager->CurrentLevelNumber : 0;
}

void FirebaseManager::LogEvent(std::string_view name, engine::AnalyticsParamList params) {
  engine::AnalyticsSink::Instance().Send(AnalyticsServices::FIREBASE, name, params);
}

void FirebaseManager::SendLevelUpEvent() { LogEvent(EVENT_LEVEL_UP, {{PARAMETER_LEVEL, CurrentLevelNumber()}}); }

void FirebaseManager::SendLevelCompletedEvent() {
  const int level = CurrentLevelNumber();
  if (std::find(FirebaseEventCompletedLevels.begin(), FirebaseEventCompletedLevels.end(), level) ==
      FirebaseEventCompletedLevels.end())
    return;
  // Level 30 sends "level_completed_30", while level 31 has already returned above.
  LogEvent(LEVEL_COMPLETED_PREFIX + std::to_string(level));
}

void FirebaseManager::SendWatchedRewardedEvent() { LogEvent(EVENT_WATCH_REWARDED); }

void FirebaseManager::OnAdImpression(const engine::AdImpression& impression) {
  // On the stack: an impression is sent while the game runs.
  const engine::AnalyticsParam params[] = {
      {"ad_platform", engine::LocalAdNetwork::MEDIATION_PLATFORM},
      {"ad_source", impression.AdNetwork},
      {"ad_unit_name", impression.AdUnit},
      {"ad_format", impression.InstanceName},
      {"value", impression.Revenue},
      {"currency", "USD"},
      {"precision", impression.Precision},
  };
  // Both events carry the same revenue, so adding up their values across the two names counts each
  // impression twice.
  LogEvent(AD_IMPRESSION, std::span<const engine::AnalyticsParam>(params));
  LogEvent(CUSTOM_AD_IMPRESSION, std::span<const engine::AnalyticsParam>(params));
}
