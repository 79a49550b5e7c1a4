#pragma once
// Parameter keys of the social network's app events.
namespace Kivra::Events {

struct FacebookCustomEventParams {
  FacebookCustomEventParams() = delete;

  static constexpr const char* COUNT = "count";
  static constexpr const char* LEVEL = "level";
  static constexpr const char* TIME = "time";
};

}  // namespace Kivra::Events
