// The panels over a level: start-up, the start of a run, the chain after a
// completed level, the way back to the main menu, restart, the review request.
#include <gtest/gtest.h>

#include "core/GameOptions.h"
#include "level/LevelManager.h"
#include "progression/BoosterBase.h"
#include "progression/BoosterManager.h"
#include "runner/InputManager.h"
#include "runner/Player.h"
#include "save/JsonConverter.h"
#include "save/PlayerManager.h"
#include "tests/ui_game/PanelGame.h"
#include "ui/BannerBackgroundPanel.h"
#include "ui/BoosterPanel.h"
#include "ui/CreativePanel.h"
#include "ui/DoublePressOfferPanel.h"
#include "ui/HudPanel.h"
#include "ui/IncrementalPanel.h"
#include "ui/KeyChestOfferPanel.h"
#include "ui/KeyPanel.h"
#include "ui/LevelEndIncrementalPanel.h"
#include "ui/LevelFinishedPanel.h"
#include "ui/LoadingPanel.h"
#include "ui/MainMenuPanel.h"
#include "ui/MessageBroadcastPanel.h"
#include "ui/NewItemPanel.h"
#include "ui/NewMachineOfferPanel.h"
#include "ui/NewPipeOfferPanel.h"
#include "ui/RankingPanel.h"
#include "ui/SettingsPanel.h"
#include "ui/TutorialPanel.h"

namespace {

// A double-press booster with an offer waiting for the main menu.
struct OfferPendingBooster : BoosterBase {
  // True for the menu query and false for the level-end one. The answer is fixed, so the offer
  // stays pending however often it is asked.
  bool HasOfferToShow(bool isLevelEndOffer) const override { return !isLevelEndOffer; }
};
struct UpgradesAvailablePanel : LevelEndIncrementalPanel {
  // Answers yes whatever the balance or upgrade levels, so a test about the chain needs no coins
  // to make this panel due.
  bool CanButtonsShow() const override { return true; }
};

// A pointer dynamic_cast yields null on a mismatch, so a wrong class or an empty slot gives false
// instead of a throw. A subclass passes too.
template <typename T>
bool Is(UIPanel* p) {
  return dynamic_cast<T*>(p) != nullptr;
}

}  // namespace

using PanelFlow = PanelGame;

TEST_F(PanelFlow, TheTableHoldsEveryPanelInPanelsOrderAndStartupShowsTheFourStartPanels) {
  Start(GameMechanics::Tap);
  // Has to stop the test on failure: Panel() indexes UIPanels without a bounds check, and the loop
  // below walks up to MAX.
  ASSERT_EQ(Ui->UIPanels.size(), static_cast<std::size_t>(Panels::MAX));
  // Entry i is read for the panel with value i, so the list must follow the order of the Panels
  // enum and have an entry for each value below MAX.
  const bool classes[] = {
      Is<LoadingPanel>(Panel(Panels::Loading)),
      Is<MainMenuPanel>(Panel(Panels::MainMenu)),
      Is<HudPanel>(Panel(Panels::Hud)),
      Is<SettingsPanel>(Panel(Panels::Settings)),
      Is<LevelFinishedPanel>(Panel(Panels::Finish)),
      Is<MessageBroadcastPanel>(Panel(Panels::MessageBroadccast)),
      Is<TutorialPanel>(Panel(Panels::Tutorial)),
      Is<IncrementalPanel>(Panel(Panels::Incremental)),
      Is<NewItemPanel>(Panel(Panels::NewItem)),
      Is<RankingPanel>(Panel(Panels::Ranking)),
      Is<BoosterPanel>(Panel(Panels::Booster)),
      Is<BannerBackgroundPanel>(Panel(Panels::Banner)),
      Is<LevelEndIncrementalPanel>(Panel(Panels::LevelEndIncrementalPanel)),
      Is<NewMachineOfferPanel>(Panel(Panels::NewMachineOfferPanel)),
      Is<NewPipeOfferPanel>(Panel(Panels::NewPipeOfferPanel)),
      Is<KeyPanel>(Panel(Panels::KeysPanel)),
      Is<KeyChestOfferPanel>(Panel(Panels::KeyChestOfferPanel)),
      Is<CreativePanel>(Panel(Panels::CreativePanel)),
      Is<DoublePressOfferPanel>(Panel(Panels::DoublePressOfferPanel)),
  };
  for (int i = 0; i < static_cast<int>(Panels::MAX); ++i) {
    const auto p = static_cast<Panels>(i);
    EXPECT_TRUE(classes[i]) << ToString(p);
    // The node names matter beyond this check: click and text paths such as "MainMenu/ButtonPlay"
    // begin with them.
    EXPECT_EQ(Panel(p)->GetNode()->Name(), ToString(p));
    EXPECT_EQ(Panel(p)->UIManager, Ui);
    // Panels never shown stay as start-up left them: inactive.
    const bool startPanel = p == Panels::MainMenu || p == Panels::Booster || p == Panels::Banner ||
                            p == Panels::KeysPanel || p == Panels::Incremental;
    // Compares both ways, so a start panel left inactive fails just as a stray active one does.
    EXPECT_EQ(Panel(p)->GetNode()->ActiveSelf(), startPanel) << ToString(p);
  }
  // The main menu brings the upgrade panel with it.
  EXPECT_EQ(ShownPanels(), (std::vector<Panels>{Panels::MainMenu, Panels::Incremental, Panels::Booster, Panels::Banner,
                                                Panels::KeysPanel}));
  EXPECT_EQ(Events->GetText("MainMenu/LevelNumber"), "LEVEL 1");
  EXPECT_EQ(Events->GetText("MainMenu/CoinCounter/CoinCount"), "$0");
  EXPECT_EQ(Events->GetText("MainMenu/ButtonPlay"), "TAP TO PLAY");
}

TEST_F(PanelFlow, APendingDoublePressOfferTakesTheMainMenusPlaceAtStartup) {
  // The lambda runs once Gm and Ui are set but before start-up picks its panels. A booster swapped
  // in after Start would come too late for that choice.
  Start(GameMechanics::Tap, [&] {
    // Replaces the whole list, so the probe is the one booster that can answer for an offer.
    Gm->BoosterManager->Boosters = {
        Scene->CreateNode("DoublePress", Gm->BoosterManager->GetNode())->AddComponent<OfferPendingBooster>()};
  });
  EXPECT_TRUE(Shown(Panels::DoublePressOfferPanel));
  EXPECT_FALSE(Shown(Panels::MainMenu));
  // The upgrade panel comes with the main menu, so it has to stay away as well when the offer
  // takes the menu's place.
  EXPECT_FALSE(Shown(Panels::Incremental));
  EXPECT_TRUE(Shown(Panels::Booster));
  EXPECT_TRUE(Shown(Panels::Banner));
  EXPECT_TRUE(Shown(Panels::KeysPanel));
}

TEST_F(PanelFlow, ClickingPlayStartsTheRunAndTheHudTakesOver) {
  Start(GameMechanics::Tap);
  int starts = 0;
  auto sub = Gm->OnStartGame.Subscribe([&] { ++starts; });
  // The click after << is evaluated only when the assertion fails, to fetch the reason. A passing
  // run clicks once, which the count of 1 below relies on.
  ASSERT_TRUE(Events->Click("MainMenu/ButtonPlay")) << Events->Click("MainMenu/ButtonPlay").Reason;
  EXPECT_EQ(starts, 1);
  Run(0.5f);
  EXPECT_FALSE(Shown(Panels::MainMenu));
  EXPECT_FALSE(Shown(Panels::Incremental));
  EXPECT_TRUE(Shown(Panels::Hud));
  EXPECT_TRUE(Gm->InputManager->Interactable);
  EXPECT_EQ(Events->GetText("Hud/LevelNumber"), "LEVEL 1");
  // The hidden menu no longer takes the press.
  EXPECT_FALSE(Events->Click("MainMenu/ButtonPlay"));
  // Still 1 from the first click: a refused click must not reach the start event.
  EXPECT_EQ(starts, 1);
}

// Both mechanics get the same two gestures, a tap and then, if nothing has started, a swipe. The
// Tap row shows that the tap itself works, so the missing start in the Swipe row is due to the
// mechanic.
TEST_F(PanelFlow, TheSwipeMechanicStartsOnASwipeAndIgnoresATapOnTheStartControl) {
  struct Case {
    GameMechanics Mechanic;
    const char* Label;
    bool TapStarts;
    bool SwipeStarts;
  };
  for (const Case& c : {Case{GameMechanics::Swipe, "SWIPE TO PLAY", false, true},
                        Case{GameMechanics::Tap, "TAP TO PLAY", true, false}}) {
    SCOPED_TRACE(ToString(c.Mechanic));
    Start(c.Mechanic);
    int starts = 0;
    auto sub = Gm->OnStartGame.Subscribe([&] { ++starts; });
    EXPECT_EQ(Events->GetText("MainMenu/ButtonPlay"), c.Label);
    // A tap on the start control, through the pointer route like a finger.
    engine::Node* play = Find("MainMenu/ButtonPlay");
    const glm::vec2 centre = play->GetComponent<engine::RectTransform>()->ScreenCenter();
    // Start and end are the same point, so the drag has no length and counts as a tap. Unlike
    // Events->Click it goes by screen position, not by node path.
    Events->SimulateDrag(centre, centre, 1);
    Run(FRAME);
    EXPECT_EQ(starts, c.TapStarts ? 1 : 0);
    // In the Tap case the run has already started and the menu is gone, so the swipe is tried for
    // the Swipe case alone.
    if (starts == 0) {
      // A swipe across the middle of the menu.
      Events->SimulateDrag({300.0f, 900.0f}, {800.0f, 900.0f}, 6);
      Run(FRAME);
      EXPECT_EQ(starts, c.SwipeStarts ? 1 : 0);
      EXPECT_EQ(Shown(Panels::MainMenu), !c.SwipeStarts);
    }
    // Drops this case's scene before the next Start launches another; after the last case TearDown
    // finds nothing left to do.
    Scene.reset();
  }
}

// Makes all three offers due at once, so their order has to come from the chain: pipe offer, key
// chest, upgrades, then the finished panel. Each check pairs the panel that should be open with
// the next one that must still wait.
TEST_F(PanelFlow, ACompletedLevelRunsTheOfferChainInOrderAndEndsOnTheFinishedPanel) {
  // The probe must be in the registry before start-up, and it keeps the upgrade step from being
  // skipped for lack of coins.
  Start(GameMechanics::Tap, [&] { Replace<UpgradesAvailablePanel>(Panels::LevelEndIncrementalPanel); });
  Gm->JsonConverter->PlayerData.CollectedKeyCount = 2;
  ASSERT_TRUE(Events->Click("MainMenu/ButtonPlay"));
  Run(1.0f);
  // The third key of this level is saved before the panels decide.
  Gm->PlayerManager->KeyCollected();
  // The pickup is not in the saved count yet: that stays at 2 until the level completes. The chest
  // offer expected below therefore depends on the key being saved before the panels are chosen.
  ASSERT_FALSE(Gm->PlayerManager->IsAllKeyCollected());
  // Makes the new pipe offer due; it has to be set before LevelCompleted, which starts the chain.
  Gm->PlayerManager->CurrentPlayer->IsPipeBoostActive = true;
  Gm->LevelCompleted();
  Run(FRAME);
  EXPECT_FALSE(Shown(Panels::Booster));
  EXPECT_TRUE(Shown(Panels::Hud));  // stays under the level-end panels
  EXPECT_TRUE(Shown(Panels::NewPipeOfferPanel));
  EXPECT_FALSE(Shown(Panels::KeyChestOfferPanel));
  // Each offer goes on with the next step when it closes.
  Panel(Panels::NewPipeOfferPanel)->HidePanel();
  // No frame runs between the hide and this check, so the next panel must open within HidePanel
  // itself.
  EXPECT_TRUE(Shown(Panels::KeyChestOfferPanel));
  EXPECT_FALSE(Shown(Panels::LevelEndIncrementalPanel));
  Panel(Panels::KeyChestOfferPanel)->HidePanel();
  EXPECT_TRUE(Shown(Panels::LevelEndIncrementalPanel));
  EXPECT_FALSE(Shown(Panels::Finish));
  Panel(Panels::LevelEndIncrementalPanel)->HidePanel();
  // The test takes this last step itself, while the two offers before it led on by their own
  // HidePanel.
  Ui->ShowLevelFinished();
  EXPECT_TRUE(Shown(Panels::Finish));
  EXPECT_EQ(Ui->CurrentUIPanel, Panel(Panels::Finish));

  // The finished panel ends the level with the way back to the main menu.
  Panel(Panels::Finish)->HidePanel();
  Gm->ResetToMainMenu();
  Run(FRAME);
  EXPECT_TRUE(Shown(Panels::MainMenu));
  EXPECT_TRUE(Shown(Panels::Incremental));
  EXPECT_FALSE(Shown(Panels::Hud));
  // The run began at level 1, so this also shows that completing it moved the level number on.
  EXPECT_EQ(Events->GetText("MainMenu/LevelNumber"), "LEVEL 2");
  // Back at level 2 the review prompt covers the menu until it is closed; then
  // the next run starts from the menu again.
  ASSERT_FALSE(Events->Click("MainMenu/ButtonPlay"));
  Run(0.1f);
  ASSERT_TRUE(Events->Click("ReviewPrompt/Box/NotNow"));
  Run(FRAME);
  // Keeps the result so that the check and its reason come from one click; a second click would
  // meet a menu that is already gone.
  const engine::UIClickResult again = Events->Click("MainMenu/ButtonPlay");
  EXPECT_TRUE(again) << again.Reason;
  EXPECT_TRUE(Shown(Panels::Hud));
}

// The same three offers are made due as in the full chain, so the remote switches alone can
// account for their absence.
TEST_F(PanelFlow, WithTheOffersSwitchedOffACompletedLevelGoesStraightToTheFinishedPanel) {
  for (const char* key : {"IsNewPipeOfferOn", "IsMoneyGunKeyOfferOn", "IsLevelEndIncOn"})
    engine::RemoteConfigStore::Instance().Set(key, "false");
  Start(GameMechanics::Tap, [&] { Replace<UpgradesAvailablePanel>(Panels::LevelEndIncrementalPanel); });
  // Saves all three keys outright, so the chest offer would be due without a pickup during the
  // run.
  Gm->JsonConverter->PlayerData.CollectedKeyCount = 3;
  ASSERT_TRUE(Events->Click("MainMenu/ButtonPlay"));
  Gm->PlayerManager->CurrentPlayer->IsPipeBoostActive = true;
  Gm->LevelCompleted();
  // Checked without running a frame: with nothing to wait for, LevelCompleted reaches the finished
  // panel in the same call.
  EXPECT_TRUE(Shown(Panels::Finish));
  for (Panels p : {Panels::NewPipeOfferPanel, Panels::KeyChestOfferPanel, Panels::LevelEndIncrementalPanel})
    EXPECT_FALSE(Shown(p)) << ToString(p);
}

TEST_F(PanelFlow, RestartHidesEveryPanelAndShowsTheMainMenu) {
  Start(GameMechanics::Tap);
  ASSERT_TRUE(Events->Click("MainMenu/ButtonPlay"));
  Gm->RestartGame();
  // Start-up shows five panels, but here the booster, banner and key panels are gone too: restart
  // hides them and brings back just the menu with its upgrade panel.
  EXPECT_EQ(ShownPanels(), (std::vector<Panels>{Panels::MainMenu, Panels::Incremental}));
}

TEST_F(PanelFlow, TheReviewIsAskedForOnlyWhenBackAtLevelTwo) {
  for (int level : {1, 2, 3}) {
    SCOPED_TRACE(level);
    Start(GameMechanics::Tap);
    // RequestCount is static and outlives the scene, so the checks use the difference from here.
    // Levels 1 and 3 must add 0, level 2 adds 1.
    const int before = engine::ReviewManager::RequestCount;
    Gm->LevelManager->CurrentLevelNumber = level;
    Ui->OpenRateUsPopup();
    Run(0.1f);
    EXPECT_EQ(engine::ReviewManager::RequestCount - before, level == 2 ? 1 : 0);
    EXPECT_EQ(Scene->Find("ReviewPrompt") != nullptr, level == 2);
    Scene.reset();
  }
}

// Takes the real route to the request, a completed level and the return to the menu, where the
// test above sets the level and calls OpenRateUsPopup directly.
TEST_F(PanelFlow, FinishingTheFirstLevelAsksForAReviewOnTheWayBackAndThePromptCloses) {
  Start(GameMechanics::Tap);
  ASSERT_TRUE(Events->Click("MainMenu/ButtonPlay"));
  const int before = engine::ReviewManager::RequestCount;
  Gm->LevelCompleted();
  Gm->ResetToMainMenu();
  // The request depends on this number, so a failure here points at the level count and not at the
  // review.
  ASSERT_EQ(Gm->LevelManager->CurrentLevelNumber, 2);
  Run(0.1f);
  EXPECT_EQ(engine::ReviewManager::RequestCount - before, 1);
  ASSERT_NE(Scene->Find("ReviewPrompt"), nullptr);
  // A star closes it; the game learns nothing and goes on.
  EXPECT_TRUE(Events->Click("ReviewPrompt/Box/Star5"));
  Run(0.1f);
  EXPECT_EQ(Scene->Find("ReviewPrompt"), nullptr);
  EXPECT_TRUE(Events->Click("MainMenu/ButtonPlay"));
}

TEST_F(PanelFlow, AFailedReviewRequestShowsNoPromptAndTheRateUsSwitchTurnsItOff) {
  Start(GameMechanics::Tap);
  // The forced error is static, so it survives Scene.reset() and holds until it is set back below.
  engine::ReviewManager::ForcedRequestError = engine::ReviewErrorCode::PlayStoreNotFound;
  Gm->LevelManager->CurrentLevelNumber = 2;
  Ui->OpenRateUsPopup();
  Run(0.2f);
  EXPECT_EQ(Scene->Find("ReviewPrompt"), nullptr);
  Scene.reset();

  // Set between the two scenes so that the second start-up already sees the switch off.
  engine::RemoteConfigStore::Instance().Set("IsRateUsOn", "false");
  // Clears the first half's error, leaving the switch as the one thing that can stop the request.
  engine::ReviewManager::ForcedRequestError = engine::ReviewErrorCode::NoError;
  Start(GameMechanics::Tap);
  const int before = engine::ReviewManager::RequestCount;
  Gm->LevelManager->CurrentLevelNumber = 2;
  Ui->OpenRateUsPopup();
  Run(0.2f);
  // Checks the count rather than the prompt: a missing prompt could also mean a failed request,
  // while an unchanged count means none was made.
  EXPECT_EQ(engine::ReviewManager::RequestCount, before);
}

TEST_F(PanelFlow, AnUnansweredPromptClosesItselfAndAFailedLaunchShowsNone) {
  Start(GameMechanics::Tap);
  Gm->LevelManager->CurrentLevelNumber = 2;
  Ui->OpenRateUsPopup();
  Run(0.1f);
  ASSERT_NE(Scene->Find("ReviewPrompt"), nullptr);
  // Comes on top of the 0.1 s already run, so the prompt is past its limit when it is looked up.
  Run(engine::ReviewManager::PROMPT_TIMEOUT_SECONDS);
  EXPECT_EQ(Scene->Find("ReviewPrompt"), nullptr);

  // Fails the later of two steps: the request still goes out and is counted, but launching the
  // prompt fails. The level is still 2, so the same scene can ask again.
  engine::ReviewManager::ForcedLaunchError = engine::ReviewErrorCode::InternalError;
  const int before = engine::ReviewManager::RequestCount;
  Ui->OpenRateUsPopup();
  Run(0.2f);
  EXPECT_EQ(engine::ReviewManager::RequestCount - before, 1);
  EXPECT_EQ(Scene->Find("ReviewPrompt"), nullptr);
}
