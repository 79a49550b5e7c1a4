#pragma once
// The attribution service, as a local layer over the analytics sink: an event
// is tracked by the token the service issued for it. The level-completed
// events of levels 10, 20, 30, 40 and 50 each have one token; the tokens are
// settings ("Attribution.Level10Token" ... "Attribution.Level50Token"), with
// this game's tokens as defaults.
#include <optional>
#include <string>
#include <string_view>

class AttributionService {
 public:
  AttributionService() = delete;

  static constexpr int TOKEN_LEVELS[] = {10, 20, 30, 40, 50};

  // Records the event of this token (with the level it belongs to, when given).
  static void TrackEvent(std::string_view token, std::optional<int> level = std::nullopt);
  // The token of a completed level; nullopt for a level outside the table. A
  // setting that is not a usable token is logged and the default is used.
  static std::optional<std::string> LevelCompletedToken(int levelNumber);
  // Tracks the level's event when the level is in the table; true when tracked.
  static bool TrackLevelCompleted(int levelNumber);
  // Short texts of letters and digits, as the service issues them.
  static bool IsValidToken(std::string_view token);
};
