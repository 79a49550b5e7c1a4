#pragma once
// The whole game scene with the panels laid out (the panel fixture), plus what
// the offer, key and booster tests need: rewarded videos that load at once and
// play for a second, the saved record, and the analytics events sent so far.
#include <string>
#include <vector>

#include "platform/analytics/AnalyticsSink.h"
#include "platform/config/RemoteConfigStore.h"
#include "save/JsonConverter.h"
#include "tests/ui_game/PanelGame.h"

class OfferGame : public PanelGame {
 protected:
  void SetUp() override {
    PanelGame::SetUp();
    // Short advertisements so a claim is watched within a test's few seconds.
    auto& config = engine::RemoteConfigStore::Instance();
    config.Set("Ads.InitSeconds", "0.1");
    config.Set("Ads.LoadSeconds", "0.1");
    config.Set("Ads.RewardedSeconds", "1");
  }

  PlayerData& Data() { return Gm->JsonConverter->PlayerData; }

  // Presses by path and says why when it could not.
  void Press(const char* path) {
    const engine::UIClickResult r = Events->Click(path);
    ASSERT_TRUE(r) << path << ": " << r.Reason;
  }
  bool Visible(const char* path) const { return Events->IsVisible(path); }

  static int EventCount(const std::string& name) {
    return static_cast<int>(engine::AnalyticsSink::Instance().Count(name));
  }
};
