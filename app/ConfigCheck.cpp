/*
 * Judges a configuration key and its value by asking the code that owns the setting. Tuning keys
 * go to RemoteConfigRules together with the fewest entries a list may have, ad settings go through
 * the ad network's own reader, and tokens go to AttributionService. The remaining known keys are
 * free texts that take any value. Problem tries these groups in that order and the first match
 * decides.
 */
#include "app/ConfigCheck.h"

#include <vector>

#include "config/RemoteConfigKeys.h"
#include "config/RemoteConfigManager.h"
#include "config/RemoteConfigRules.h"
#include "platform/ads/AdNetworkSettings.h"
#include "platform/config/RemoteConfigStore.h"
#include "services/AttributionService.h"
#include "services/FirebaseManager.h"
#include "services/QuorinSettings.h"

namespace {

using Rules = Kivra::RemoteConfig::RemoteConfigRules;

// The settings of the local services, read by their own layers (see
// AdNetworkSettings.h, QuorinSettings.h, AttributionService.cpp, FirebaseManager.h).
constexpr const char* AD_KEYS[] = {
    "Ads.AppKey",           "Ads.Interactive",         "Ads.InitSeconds",
    "Ads.LoadSeconds",      "Ads.RetrySeconds",        "Ads.BannerFillRate",
    "Ads.BannerRefreshSeconds", "Ads.InterstitialFillRate", "Ads.InterstitialSeconds",
    "Ads.InterstitialCloseDelaySeconds", "Ads.InterstitialClickRate", "Ads.RewardedFillRate",
    "Ads.RewardedSeconds",  "Ads.RewardedFailRate",    "Ads.RewardedFailAfterSeconds",
    "Ads.RewardedSkipRate", "Ads.RewardedSkipAfterSeconds", "Ads.BannerRevenue",
    "Ads.InterstitialRevenue", "Ads.RewardedRevenue",
};
// A key listed here becomes known to IsKnownKey and has its value checked as a token by Problem.
constexpr const char* TOKEN_KEYS[] = {"Attribution.Level10Token", "Attribution.Level20Token",
                                      "Attribution.Level30Token", "Attribution.Level40Token",
                                      "Attribution.Level50Token"};

// Comparing with a string_view compares the characters, not the pointers; the match is exact,
// including case.
bool Among(std::string_view key, const auto& keys) {
  for (const char* k : keys)
    if (key == k) return true;
  return false;
}

// The fewest entries a list key must hold for the game to index it safely.
std::size_t MinimumEntries(std::string_view key) {
  using M = RemoteConfigManager;
  using Keys = Kivra::RemoteConfig::RemoteConfigKeys;
  // The counts come from RemoteConfigManager's constants, so the check moves with them. A list the
  // game indexes up to a fixed count needs a row here, or it falls back to the minimum of 1 below
  // and a short list would pass.
  const struct {
    const char* Key;
    std::size_t Count;
  } minimums[] = {
      {Keys::INC_PRESS_COUNT_PRICING_COEFF_LIST, M::PRICING_COEFF_COUNT},
      {Keys::INC_STARTING_MONEY_PRICING_COEFF_LIST, M::PRICING_COEFF_COUNT},
      {Keys::INC_INCOME_PRICING_COEFF_LIST, M::PRICING_COEFF_COUNT},
      {Keys::FIRE_POWER_COEFF_LIST, M::PRICING_COEFF_COUNT},
      {Keys::FIRE_RATE_COEFF_LIST, M::PRICING_COEFF_COUNT},
      {Keys::DOUBLE_PRESS_COEFF_LIST, M::PRICING_COEFF_COUNT},
      {Keys::CLAIM_MULTIPLIER_VALUES, M::CLAIM_MULTIPLIER_COUNT},
      {Keys::MINI_GAME_GUN_SHOOT_FREQUENCY_LIST, M::MONEY_GUN_LEVEL_COUNT},
      {Keys::NEW_MACHINE_OFFER_ORDER, M::MACHINE_LOOK_COUNT},
      {Keys::NEW_MACHINE_NEW_PART_LIST, M::MACHINE_LOOK_COUNT},
      {Keys::NEW_PIPE_OFFER_ORDER, M::PIPE_LOOK_COUNT},
      {Keys::LEVEL_END_GATE_VALUE_LIST, static_cast<std::size_t>(M::DEFAULT_LEVEL_END_STEP_COUNT)},
  };
  for (const auto& m : minimums)
    if (key == m.Key) return m.Count;
  return 1;
}

}  // namespace

namespace ConfigCheck {

bool IsKnownKey(std::string_view key) {
  return Rules::Find(key) != nullptr || Among(key, AD_KEYS) || Among(key, TOKEN_KEYS) ||
         key == QuorinSettings::GAME_KEY_SETTING || key == QuorinSettings::SECRET_KEY_SETTING ||
         key == FirebaseManager::DEPENDENCY_STATUS_SETTING;
}

// Gives nullopt for a usable value, otherwise a text without the key in front, since the caller
// names it.
std::optional<std::string> Problem(std::string_view key, std::string_view value) {
  if (const Rules::Rule* rule = Rules::Find(key)) return Rules::Problem(*rule, value, MinimumEntries(key));
  if (Among(key, AD_KEYS)) {
    // The ad network's own reader judges its settings, with the same ranges.
    engine::RemoteConfigStore one;
    // The store holds this one setting, so no other setting of the run can influence the verdict.
    one.Set(key, value);
    std::vector<std::string> problems;
    engine::AdNetworkSettings::FromConfig(one, problems);
    if (problems.empty()) return std::nullopt;
    // Its lines start with the key, which the caller names already.
    std::string problem = problems.front();
    // For "Ads.AppKey" this cuts 12 characters, the 10 of the key plus the colon and the space. A
    // line that does not start with the key is left whole.
    if (problem.rfind(std::string(key) + ": ", 0) == 0) problem.erase(0, key.size() + 2);
    return problem;
  }
  if (Among(key, TOKEN_KEYS)) {
    if (AttributionService::IsValidToken(value)) return std::nullopt;
    return "expected 1 to 32 letters or digits, got '" + std::string(value) + "'";
  }
  // Ruled, ad and token keys have returned above, so this catches the three settings that
  // IsKnownKey compares one by one.
  if (IsKnownKey(key)) return std::nullopt;  // free texts
  return std::string("not a key the game knows");
}

}  // namespace ConfigCheck
