#pragma once
// The whole game scene with its panels (PanelGame), plus what the upgrade and
// level-finished tests share: the coin balance, the saved upgrade records, the
// advertisement network made quick, a click that reports why it failed.
#include <functional>
#include <string>

#include "level/Level.h"
#include "level/LevelEnd.h"
#include "level/LevelManager.h"
#include "machine/Machine.h"
#include "platform/config/RemoteConfigStore.h"
#include "platform/tween/TweenManager.h"
#include "progression/IncrementalManager.h"
#include "runner/Player.h"
#include "save/PlayerManager.h"
#include "tests/ui_game/PanelGame.h"
#include "ui/ClaimMultiplierUI.h"
#include "ui/LevelFinishedPanel.h"

class UpgradeGame : public PanelGame {
 protected:
  // Settings read at start-up; a test may add its own before Start.
  void SetUp() override {
    PanelGame::SetUp();
    // The reward comes at once, not after the new-machine progress.
    Set("IsNewMachineOfferOn", "false");
    // Short videos keep the tests quick; headless viewers watch them to the end.
    Set("Ads.RewardedSeconds", "2");
  }
  static void Set(const char* key, const std::string& value) { engine::RemoteConfigStore::Instance().Set(key, value); }

  // Starts with the tap mechanic and waits until the ad network has a video loaded.
  void StartGame() {
    Start(GameMechanics::Tap);
    Run(2.0f);
  }

  // Ends the scene of one table case and forgets everything it saved.
  void EndCase() {
    Scene.reset();
    engine::KeyValueStore::Instance().DeleteAll();
  }

  int Coins() const { return Gm->PlayerManager->GetTotalCoinCount(); }
  void SetCoins(int coins) { Gm->PlayerManager->CoinCountUpdated(coins - Coins()); }

  std::string Text(const std::string& path) const { return Events->GetText(path); }
  // Clicks through the pointer route; the failure reason goes into the message.
  ::testing::AssertionResult Click(const std::string& path) {
    const engine::UIClickResult r = Events->Click(path);
    if (r) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << path << ": " << r.Reason;
  }

  LevelFinishedPanel* Finished() const { return Ui->GetPanel<LevelFinishedPanel>(Panels::Finish); }
  ClaimMultiplierUI* Claim() const { return Finished()->ClaimMultiplierUI; }
  Machine* PlayerMachine() const { return Gm->PlayerManager->CurrentPlayer->Machine; }
  LevelEnd* ActiveLevelEnd() const { return Gm->LevelManager->GetActivatedLevel()->LevelEnd; }

  // A run started from the menu that ends with `money` in the machine and the
  // level-end multiplier `multiplier`; then the finished panel's steps.
  // beforeSteps may set more of the level's outcome (the mini-game marks).
  void FinishLevelWith(float money, float multiplier, const std::function<void()>& beforeSteps = {}) {
    ASSERT_TRUE(Click("MainMenu/ButtonPlay"));
    Run(0.1f);
    PlayerMachine()->TotalMoney = money;
    ActiveLevelEnd()->Multiplier = multiplier;
    // No mini game was played: the reward depends on the marks only where a test sets them.
    Gm->PlayerManager->ResetMilestoneReachPoint();
    if (beforeSteps) beforeSteps();
    Finished()->ShowLevelEndSteps();
  }
};
