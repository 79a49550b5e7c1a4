/*
 * Builds the settings by starting from the struct's defaults and overwriting a field when its key
 * is present and its text is valid. ReadNumber does the parsing and range check for rates, seconds
 * and revenues, while ReadBool and the app key have checks of their own. Keys are handled
 * independently, so a bad one costs just its own field and adds a line to problems. The order of
 * the reads sets the order of those lines.
 */
#include "platform/ads/AdNetworkSettings.h"

#include <charconv>
#include <optional>
#include <sstream>

#include "platform/config/RemoteConfigStore.h"

namespace engine {

namespace {

// A stream drops trailing zeros: 0.0004 prints as 0.0004, where std::to_string would give
// 0.000400.
std::string Shown(double v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

// Reads a number in [min, max] into out; out keeps its value otherwise.
template <typename T>
void ReadNumber(const RemoteConfigStore& store, const char* key, T& out, double min, double max,
                std::vector<std::string>& problems) {
  // An absent key is normal and leaves the default without a report.
  if (!store.HasKey(key)) return;
  const std::string text = store.GetString(key, "");
  const std::optional<float> parsed = RemoteConfigStore::ParseFloat(text);
  if (!parsed) {
    // out has not been written yet, so the message shows the value that stays in force.
    problems.push_back(std::string(key) + ": '" + text + "' is not a number; using " + Shown(out));
    return;
  }
  // Through the float's shortest text, so 0.01 stays 0.01 and not 0.009999999776.
  double value = *parsed;
  // The shortest text of a float, sign and exponent included, takes well under 32 characters, so
  // the conversion cannot run out of room.
  char buf[32];
  const auto printed = std::to_chars(buf, buf + sizeof buf, *parsed);
  std::from_chars(buf, printed.ptr, value);
  // Both ends are allowed, so a rate may be exactly 0 or 1.
  if (value < min || value > max) {
    problems.push_back(std::string(key) + ": " + text + " is outside " + Shown(min) + ".." + Shown(max) + "; using " +
                       Shown(out));
    return;
  }
  // Revenue fields are double and gain from the cleaned value; the others narrow back to float.
  out = static_cast<T>(value);
}

void ReadRate(const RemoteConfigStore& store, const char* key, float& out, std::vector<std::string>& problems) {
  ReadNumber(store, key, out, 0.0, 1.0, problems);
}

void ReadSeconds(const RemoteConfigStore& store, const char* key, float& out, std::vector<std::string>& problems) {
  // A day is far beyond any advertisement and keeps a typo from hanging a run.
  ReadNumber(store, key, out, 0.0, 86400.0, problems);
}

void ReadBool(const RemoteConfigStore& store, const char* key, bool& out, std::vector<std::string>& problems) {
  if (!store.HasKey(key)) return;
  const std::string text = store.GetString(key, "");
  if (const std::optional<bool> b = RemoteConfigStore::ParseBool(text)) {
    out = *b;
    return;
  }
  // The parentheses matter: + binds tighter than ?:, so without them the whole text would become
  // the condition.
  problems.push_back(std::string(key) + ": '" + text + "' is not true or false; using " + (out ? "true" : "false"));
}

}  // namespace

bool AdNetworkSettings::IsValidAppKey(std::string_view key) {
  if (key.size() != 9) return false;
  // Explicit ranges, because std::isxdigit would also accept upper case: "7ab30c61e" passes,
  // "7AB30C61E" does not.
  for (char c : key)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// Lines are appended to problems and earlier ones are kept, so one list can serve several readers.
AdNetworkSettings AdNetworkSettings::FromConfig(const RemoteConfigStore& store, std::vector<std::string>& problems) {
  AdNetworkSettings s;
  if (store.HasKey("Ads.AppKey")) {
    const std::string key = store.GetString("Ads.AppKey", "");
    // On failure s.AppKey still holds the default, which is what the message prints.
    if (IsValidAppKey(key))
      s.AppKey = key;
    else
      problems.push_back("Ads.AppKey: '" + key + "' is not nine lower-case hexadecimal characters; using " + s.AppKey);
  }
  ReadBool(store, "Ads.Interactive", s.Interactive, problems);
  ReadSeconds(store, "Ads.InitSeconds", s.InitSeconds, problems);
  ReadSeconds(store, "Ads.LoadSeconds", s.LoadSeconds, problems);
  ReadSeconds(store, "Ads.RetrySeconds", s.RetrySeconds, problems);
  ReadRate(store, "Ads.BannerFillRate", s.BannerFillRate, problems);
  ReadSeconds(store, "Ads.BannerRefreshSeconds", s.BannerRefreshSeconds, problems);
  ReadRate(store, "Ads.InterstitialFillRate", s.InterstitialFillRate, problems);
  ReadSeconds(store, "Ads.InterstitialSeconds", s.InterstitialSeconds, problems);
  ReadSeconds(store, "Ads.InterstitialCloseDelaySeconds", s.InterstitialCloseDelaySeconds, problems);
  ReadRate(store, "Ads.InterstitialClickRate", s.InterstitialClickRate, problems);
  ReadRate(store, "Ads.RewardedFillRate", s.RewardedFillRate, problems);
  ReadSeconds(store, "Ads.RewardedSeconds", s.RewardedSeconds, problems);
  ReadRate(store, "Ads.RewardedFailRate", s.RewardedFailRate, problems);
  ReadSeconds(store, "Ads.RewardedFailAfterSeconds", s.RewardedFailAfterSeconds, problems);
  ReadRate(store, "Ads.RewardedSkipRate", s.RewardedSkipRate, problems);
  ReadSeconds(store, "Ads.RewardedSkipAfterSeconds", s.RewardedSkipAfterSeconds, problems);
  // An upper limit for one impression, in US dollars, that catches a misplaced decimal point.
  constexpr double MAX_REVENUE = 1000.0;
  ReadNumber(store, "Ads.BannerRevenue", s.BannerRevenue, 0.0, MAX_REVENUE, problems);
  ReadNumber(store, "Ads.InterstitialRevenue", s.InterstitialRevenue, 0.0, MAX_REVENUE, problems);
  ReadNumber(store, "Ads.RewardedRevenue", s.RewardedRevenue, 0.0, MAX_REVENUE, problems);
  return s;
}

}  // namespace engine
