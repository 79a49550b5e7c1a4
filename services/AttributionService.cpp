/*
 * Turns a completed level into an event for the analytics sink. TrackLevelCompleted looks up the
 * level's token, and only a level that has one goes on to TrackEvent. Nothing is kept between
 * calls: the setting is read anew at each lookup.
 */
#include "services/AttributionService.h"

#include <spdlog/spdlog.h>

#include "platform/analytics/AnalyticsSink.h"
#include "platform/config/RemoteConfigStore.h"
#include "services/AnalyticsServices.h"

namespace {

struct LevelToken {
  int Level;
  const char* Setting;
  const char* Default;
};

// Keep the levels in step with TOKEN_LEVELS in the header. A default is used without a check of
// its own, so each one has to satisfy IsValidToken.
constexpr LevelToken LEVEL_TOKENS[] = {
    {10, "Attribution.Level10Token", "x3k9dq"}, {20, "Attribution.Level20Token", "m7pz2a"},
    {30, "Attribution.Level30Token", "c4tw8n"}, {40, "Attribution.Level40Token", "h2rv6e"},
    {50, "Attribution.Level50Token", "q8jy5s"},
};

}  // namespace

bool AttributionService::IsValidToken(std::string_view token) {
  if (token.empty() || token.size() > 32) return false;
  // Plain ASCII ranges, so the locale has no say; a space, a dash or an accented letter fails the
  // token.
  for (char c : token)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  return true;
}

void AttributionService::TrackEvent(std::string_view token, std::optional<int> level) {
  engine::AnalyticsSink::Instance().Send(AnalyticsServices::ATTRIBUTION, token, {}, level);
}

std::optional<std::string> AttributionService::LevelCompletedToken(int levelNumber) {
  for (const LevelToken& entry : LEVEL_TOKENS) {
    if (entry.Level != levelNumber) continue;
    std::string token = engine::RemoteConfigStore::Instance().GetString(entry.Setting, entry.Default);
    if (!IsValidToken(token)) {
      spdlog::error("Attribution : setting {} = '{}' is not a token (1 to 32 letters and digits); using {}",
                    entry.Setting, token, entry.Default);
      token = entry.Default;
    }
    return token;
  }
  return std::nullopt;
}

bool AttributionService::TrackLevelCompleted(int levelNumber) {
  const std::optional<std::string> token = LevelCompletedToken(levelNumber);
  // Level 15 has no entry, so nothing is sent and the caller gets false.
  if (!token) return false;
  TrackEvent(*token, levelNumber);
  return true;
}
