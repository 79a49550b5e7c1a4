// A level played to its end and then through every panel that follows a
// completed level, by clicking their controls the way a player would: the pipe
// offer, the chest offer, the level-end upgrades, the level finished panel with
// its claim multiplier, and back to the main menu with the reward paid.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "level/LevelManager.h"
#include "machine/Machine.h"
#include "platform/config/RemoteConfigStore.h"
#include "platform/core/Scene.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/UIEventSystem.h"
#include "runner/Player.h"
#include "save/JsonConverter.h"
#include "save/PlayerManager.h"
#include "scene/GameSession.h"
#include "ui/ClaimMultiplierUI.h"
#include "ui/LevelFinishedPanel.h"
#include "ui/UIManager.h"
#include "ui/UIPanel.h"

namespace fs = std::filesystem;

namespace {

constexpr float FRAME = 1.0f / 60.0f;

struct ChainFixture {
  fs::path Dir;
  GameSession Session;
  ChainFixture() : Session(Options()) {
    Dir = fs::temp_directory_path() / ("cashpress-chain-" + std::to_string(::getpid()));
    fs::remove_all(Dir);
    fs::create_directories(Dir);
    engine::KeyValueStore::Instance().Open((Dir / "prefs.sqlite3").string());
    engine::RemoteConfigStore::Instance().Clear();
    // Short videos; the headless viewer watches each to the end.
    engine::RemoteConfigStore::Instance().Set("Ads.RewardedSeconds", "2");
  }
  ~ChainFixture() {
    engine::RemoteConfigStore::Instance().Clear();
    engine::KeyValueStore::Instance().Close();
    fs::remove_all(Dir);
  }
  static GameSession::Options Options() {
    GameSession::Options o;
    o.AssetsDir = CASHPRESS_SOURCE_ASSETS;
    o.ShowLoadingScene = false;
    return o;
  }
  GameManager* Gm() const { return Session.Game(); }
  engine::UIEventSystem& Ui() { return Session.ActiveScene()->GetSystem<engine::UIEventSystem>(); }
  bool Shown(Panels p) const {
    UIPanel* panel = Gm()->UIManager->GetPanel(p);
    return panel && panel->IsShown();
  }
};

// The way out of each panel of the chain, tried every frame until it takes the click.
struct Step {
  Panels Panel;
  const char* Exit;
};

}  // namespace

TEST(CompletionChain, PlaysALevelToItsEndThroughEveryPanelOfTheChainAndBackToTheMenu) {
  ChainFixture f;
  ASSERT_TRUE(f.Session.Start());
  for (int i = 0; i < 120; ++i) f.Session.Frame(FRAME);  // the ad network loads a video meanwhile
  GameManager* gm = f.Gm();
  ASSERT_NE(gm, nullptr);
  ASSERT_TRUE(f.Shown(Panels::MainMenu));
  const engine::UIClickResult play = f.Ui().Click("MainMenu/ButtonPlay");
  ASSERT_TRUE(play) << play.Reason;

  // The run, to the level end. On the way the player picks up a pipe and the
  // third key, so that every offer of the chain has its turn.
  Player* player = gm->PlayerManager->CurrentPlayer;
  bool prepared = false;
  for (int frame = 0; frame < 180 * 60 && f.Session.LevelsCompleted() == 0; ++frame) {
    f.Session.Frame(FRAME);
    if (!prepared && player->LevelEnd) {
      player->IsPipeBoostActive = true;
      gm->JsonConverter->PlayerData.CollectedKeyCount = 3;
      prepared = true;
    }
  }
  ASSERT_TRUE(prepared) << "the run never reached the level end";
  ASSERT_EQ(f.Session.LevelsCompleted(), 1);
  ASSERT_GT(player->Machine->TotalMoney, 0.0f);
  const int coinsAtTheEnd = gm->PlayerManager->GetTotalCoinCount();

  const std::vector<Step> chain = {
      {Panels::NewPipeOfferPanel, "NewPipeOfferPanel/ButtonNoThanks"},
      {Panels::KeyChestOfferPanel, "KeyChestOfferPanel/ButtonNoThanks"},
      {Panels::LevelEndIncrementalPanel, "LevelEndIncrementalPanel/ButtonContinue"},
      {Panels::Finish, "Finish/Success/ClaimMultiplier/ButtonClaim"},
  };
  std::vector<Panels> seen;
  auto* finished = gm->UIManager->GetPanel<LevelFinishedPanel>(Panels::Finish);
  int offer = 0;
  int reward = 0;
  for (const Step& step : chain) {
    SCOPED_TRACE(ToString(step.Panel));
    bool clicked = false;
    // Each panel may take a few seconds (the reward waits for the progress
    // block, No Thanks for its timer).
    for (int frame = 0; frame < 15 * 60 && !clicked; ++frame) {
      f.Session.Frame(FRAME);
      if (!f.Shown(step.Panel)) continue;
      if (seen.empty() || seen.back() != step.Panel) seen.push_back(step.Panel);
      if (step.Panel == Panels::Finish) reward = finished->GetInGameRewardedCoin();
      clicked = static_cast<bool>(f.Ui().Click(step.Exit));
      if (clicked && step.Panel == Panels::Finish) offer = finished->ClaimMultiplierUI->AmountToClaim();
    }
    ASSERT_TRUE(clicked) << "never left through " << step.Exit << ": " << f.Ui().Click(step.Exit).Reason;
    if (step.Panel != Panels::Finish) {
      EXPECT_FALSE(f.Shown(step.Panel));
    }
  }
  EXPECT_EQ(seen, (std::vector<Panels>{Panels::NewPipeOfferPanel, Panels::KeyChestOfferPanel,
                                       Panels::LevelEndIncrementalPanel, Panels::Finish}));

  // The claim's video plays, then the multiplied reward is paid and the menu is back.
  for (int frame = 0; frame < 5 * 60 && f.Shown(Panels::Finish); ++frame) f.Session.Frame(FRAME);
  for (int frame = 0; frame < 30; ++frame) f.Session.Frame(FRAME);
  EXPECT_GT(reward, 0);
  EXPECT_GE(offer, 2 * reward);
  EXPECT_EQ(gm->PlayerManager->GetTotalCoinCount(), coinsAtTheEnd + offer);
  EXPECT_FALSE(f.Shown(Panels::Finish));
  EXPECT_TRUE(f.Shown(Panels::MainMenu));
  EXPECT_FALSE(f.Shown(Panels::Hud));
  EXPECT_EQ(f.Ui().GetText("MainMenu/LevelNumber"), "LEVEL 2");
  EXPECT_EQ(gm->JsonConverter->PlayerData.CoinCount, coinsAtTheEnd + offer);  // saved
}
