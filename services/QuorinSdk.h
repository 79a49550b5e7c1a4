#pragma once
// The publisher's analytics SDK, as a local layer over the analytics sink:
// events with a name, the level number and a bag of named ints, doubles and
// texts, and the level start, completion and failure calls. Its credentials
// (QuorinSettings) are checked at start-up and kept out of every log line and
// event.
#include <optional>
#include <string_view>

#include "platform/analytics/AnalyticsParam.h"
#include "services/QuorinSettings.h"

class QuorinSdk {
 public:
  QuorinSdk() = delete;

  // Event names of the level calls in the event file.
  static constexpr std::string_view LEVEL_START = "level_start";
  static constexpr std::string_view LEVEL_COMPLETE = "level_complete";
  static constexpr std::string_view LEVEL_FAIL = "level_fail";

  // Takes the game's credentials. Missing ones are reported (by setting name,
  // never by value); events are recorded all the same. Later calls replace
  // the credentials.
  static void Initialize(const QuorinSettings& settings);
  static bool IsInitialized();
  // Whether credentials of both kinds were given.
  static bool HasCredentials();

  static void SendEvent(std::string_view name, std::optional<int> level, engine::AnalyticsParamList params = {});
  static void LevelStarted(int levelNumber);
  static void LevelCompleted(int levelNumber);
  static void LevelFailed(int levelNumber);
};
