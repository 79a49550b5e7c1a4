/*
 * Counts shown ads, completed levels and play time, and sends an app event when a count reaches
 * one of its listed milestones. Initialize loads the saved counters before it subscribes the
 * handlers, so a handler works on stored numbers. The ad handlers and the frame clock share one
 * record, which Save writes as a whole. LogAppEvent is the single way out to the analytics sink.
 */
#include "services/FacebookEventManager.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <cmath>

#include "core/Constants.h"
#include "core/GameManager.h"
#include "core/NumberFormat.h"
#include "level/LevelManager.h"
#include "platform/ads/LocalAdNetwork.h"
#include "platform/analytics/AnalyticsSink.h"
#include "platform/core/Scene.h"
#include "services/AnalyticsServices.h"
#include "services/FacebookCustomEventKeys.h"
#include "services/FacebookCustomEventParams.h"
#include "services/SavedRecord.h"

using Kivra::Events::FacebookCustomEventKeys;
using Kivra::Events::FacebookCustomEventParams;

namespace {

bool Contains(const std::vector<int>& list, int value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

void FacebookEventManager::Initialize(GameManager* gameManager) {
  CustomBehaviour::Initialize(gameManager);
  // Drops the handlers of an earlier call first, so that a repeated Initialize does not count each
  // ad twice.
  mSubscriptions.Clear();
  SavedRecord::Load(Constants::FACEBOOK_DATA_KEY, mFacebookData);
  // Until this is set, LateUpdate counts nothing and OnDestroy saves nothing, so an unloaded
  // record cannot replace the stored one.
  mCanRun = true;
  engine::LocalAdNetwork& ads = GetScene()->GetSystem<engine::LocalAdNetwork>();
  mSubscriptions += ads.OnInterstitialShown.Subscribe([this] { OnInterstitialShown(); });
  mSubscriptions += ads.OnRewardedVideoShown.Subscribe([this] { OnRewardedVideoShown(); });
  if (gameManager) mSubscriptions += gameManager->OnLevelCompleted.Subscribe([this] { OnLevelCompleted(); });
}

void FacebookEventManager::LogAppEvent(std::string_view name, std::optional<float> valueToSum,
                                       engine::AnalyticsParamList params) {
  // The value to sum goes last, after the caller's parameters; a small list on
  // the stack, as every event of this service has one or two parameters.
  constexpr std::size_t ROOM = 8;
  if (!valueToSum) {
    engine::AnalyticsSink::Instance().Send(AnalyticsServices::FACEBOOK, name, params);
    return;
  }
  // The value to sum needs a slot of its own: up to seven parameters fit the array, eight or more
  // take the vector.
  if (params.size() >= ROOM) {
    engine::AnalyticsParams longer(params.begin(), params.end());
    longer.push_back({VALUE_TO_SUM, *valueToSum});
    engine::AnalyticsSink::Instance().Send(AnalyticsServices::FACEBOOK, name, longer);
    return;
  }
  std::array<engine::AnalyticsParam, ROOM> all;
  std::copy(params.begin(), params.end(), all.begin());
  // With one parameter the sum lands in slot 1 and the span covers two entries, which keeps the
  // unused slots out of the event.
  all[params.size()] = {std::string(VALUE_TO_SUM), *valueToSum};
  engine::AnalyticsSink::Instance().Send(AnalyticsServices::FACEBOOK, name,
                                         std::span<const engine::AnalyticsParam>(all.data(), params.size() + 1));
}

void FacebookEventManager::ClearForFreshInstall() {
  // The ad handlers stay subscribed and may still count in memory; this flag makes their Save
  // return without writing.
  mClearedForFreshInstall = true;
  mFacebookData = FacebookData{};
  mCanRun = false;
  mDirty = false;
}

void FacebookEventManager::Save() {
  if (mClearedForFreshInstall) return;
  SavedRecord::Save(Constants::FACEBOOK_DATA_KEY, mFacebookData);
  mDirty = false;
}

void FacebookEventManager::OnInterstitialShown() {
  // The raised count is compared, so with the default list the third interstitial is reported and
  // the fourth is only counted and saved.
  const int count = ++mFacebookData.InterWatchedCount;
  Save();
  if (Contains(WatchedInterCounts, count))
    LogAppEvent(FacebookCustomEventKeys::WATCHED_INTERSTITIAL, std::nullopt,
                {{FacebookCustomEventParams::LEVEL, count}});
}

void FacebookEventManager::OnRewardedVideoShown() {
  const int count = ++mFacebookData.RwdWatchedCount;
  Save();
  if (Contains(WatchedRwdVideoCounts, count))
    LogAppEvent(FacebookCustomEventKeys::WATCHED_REWARDED, std::nullopt, {{FacebookCustomEventParams::LEVEL, count}});
}

void FacebookEventManager::OnLevelCompleted() {
  if (!mGameManager || !mGameManager->LevelManager) return;
  // Levels need no saved counter: the current number itself is looked up in the list.
  const int level = mGameManager->LevelManager->CurrentLevelNumber;
  if (Contains(LevelCompletedList, level))
    LogAppEvent(FacebookCustomEventKeys::LEVEL_COMPLETED, std::nullopt, {{FacebookCustomEventParams::LEVEL, level}});
}

void FacebookEventManager::LateUpdate() {
  // Counting ends once as many marks are sent as are listed, five by default.
  if (!mCanRun || mFacebookData.SendList.size() >= TimeSpendList.size()) return;
  const float delta = GetTime().DeltaTime;
  if (delta <= 0.0f) return;
  mFacebookData.TimeSpendInSeconds += delta;
  mDirty = true;
  // Truncation makes a mark due only when its minute is full: 299 s gives 4, 300 s gives 5. The
  // minute then stays 5 for many frames, so SendList has to stop the repeats.
  mFacebookData.TimeSpendInMinutes = NumberFormat::Truncate(mFacebookData.TimeSpendInSeconds / 60.0f);
  const int minutes = mFacebookData.TimeSpendInMinutes;
  if (!Contains(TimeSpendList, minutes) || Contains(mFacebookData.SendList, minutes)) return;
  LogAppEvent(FacebookCustomEventKeys::TIME_SPENT_IN_APP, static_cast<float>(minutes),
              {{FacebookCustomEventParams::TIME, static_cast<float>(minutes)}});
  // Saved at once, so a restart within the same minute does not send the mark again.
  mFacebookData.SendList.push_back(minutes);
  Save();
}

void FacebookEventManager::OnDestroy() {
  mSubscriptions.Clear();
  if (mCanRun && mDirty) Save();
}
