#pragma once
// One advertisement seen by the player, as the mediation layer reports it for
// revenue tracking.
#include <string>

namespace engine {

struct AdImpression {
  std::string AdNetwork;     // the network that filled the request
  std::string AdUnit;        // "Banner", "Interstitial" or "Rewarded Video"
  std::string InstanceName;  // the placement instance that served it
  double Revenue = 0.0;      // US dollars
  std::string Precision;     // how exact Revenue is ("estimated")
};

}  // namespace engine
