#pragma once
// How a rewarded video ended, as the ads wrapper reports it to the game.
#include <string_view>

namespace engine {

enum class RewardedAdResult : int {
  Failed = 0,    // the video could not be shown or stopped playing
  Skipped = 1,   // the viewer closed it before the end
  Finished = 2,  // watched to the end: the reward is due
};

// Member name for logs and the event file; empty for a value outside the enumeration.
constexpr std::string_view ToString(RewardedAdResult value) {
  switch (value) {
    case RewardedAdResult::Failed:
      return "Failed";
    case RewardedAdResult::Skipped:
      return "Skipped";
    case RewardedAdResult::Finished:
      return "Finished";
  }
  return {};
}

}  // namespace engine
