#include "services/QuorinSdk.h"

#include <spdlog/spdlog.h>

#include "platform/analytics/AnalyticsSink.h"
#include "services/AnalyticsServices.h"

namespace {

struct State {
  QuorinSettings Settings;
  bool Initialized = false;
};

State& Sdk() {
  static State state;
  return state;
}

}  // namespace

void QuorinSdk::Initialize(const QuorinSettings& settings) {
  State& sdk = Sdk();
  sdk.Settings = settings;
  sdk.Initialized = true;
  // Name the settings, never their values: the secret must not reach a log file.
  if (settings.GameKey.empty() || settings.SecretKey.empty()) {
    // The normal state of a local build, not a fault: info, not a warning at every start.
    spdlog::info("Quorin : SDK started without {}{}{}; events are recorded locally only",
                 settings.GameKey.empty() ? QuorinSettings::GAME_KEY_SETTING : "",
                 settings.GameKey.empty() && settings.SecretKey.empty() ? " and " : "",
                 settings.SecretKey.empty() ? QuorinSettings::SECRET_KEY_SETTING : "");
  } else {
    spdlog::info("Quorin : SDK started with the game's key and secret");
  }
}

bool QuorinSdk::IsInitialized() { return Sdk().Initialized; }

bool QuorinSdk::HasCredentials() {
  const State& sdk = Sdk();
  return !sdk.Settings.GameKey.empty() && !sdk.Settings.SecretKey.empty();
}

void QuorinSdk::SendEvent(std::string_view name, std::optional<int> level, engine::AnalyticsParamList params) {
  engine::AnalyticsSink::Instance().Send(AnalyticsServices::PUBLISHER, name, params, level);
}

void QuorinSdk::LevelStarted(int levelNumber) { SendEvent(LEVEL_START, levelNumber); }
void QuorinSdk::LevelCompleted(int levelNumber) { SendEvent(LEVEL_COMPLETE, levelNumber); }
void QuorinSdk::LevelFailed(int levelNumber) { SendEvent(LEVEL_FAIL, levelNumber); }
