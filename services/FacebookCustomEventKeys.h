#pragma once
// App-event names sent to the social network. A wire format: never change a text.
namespace Kivra::Events {

struct FacebookCustomEventKeys {
  FacebookCustomEventKeys() = delete;

  static constexpr const char* WATCHED_REWARDED = "watched_rewarded";
  static constexpr const char* WATCHED_INTERSTITIAL = "watched_interstitial";
  static constexpr const char* LEVEL_COMPLETED = "level_completed";
  static constexpr const char* TIME_SPENT_IN_APP = "time_spent_in_app";
};

}  // namespace Kivra::Events
