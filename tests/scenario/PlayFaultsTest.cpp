// Faults a player meets in the game as the app builds it: the HUD's mini-game
// display and result message, the burst of a best result, three milestones on a
// replay, jumps into a milestone, a restart in the middle of a move, the
// unlocked-gate count, numbers beyond the int range and "reset all".
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/GameManager.h"
#include "core/PoolManager.h"
#include "core/pool/BestParticle.h"
#include "core/pool/BreakParticle.h"
#include "level/Door.h"
#include "level/Level.h"
#include "level/LevelEndStep.h"
#include "level/LevelManager.h"
#include "machine/Machine.h"
#include "minigame/Milestone.h"
#include "minigame/MiniGameDisplay.h"
#include "platform/core/Scene.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextGraphic.h"
#include "platform/ui/UIEventSystem.h"
#include "runner/Player.h"
#include "save/JsonConverter.h"
#include "save/PlayerManager.h"
#include "scene/GameSession.h"
#include "services/AdsManager.h"
#include "services/FacebookEventManager.h"
#include "support/LogCapture.h"
#include "support/TestGame.h"
#include "tools/DebugOptions.h"
#include "ui/ClaimMultiplierUI.h"
#include "ui/CreativePanel.h"
#include "ui/CustomButton.h"
#include "ui/HudPanel.h"
#include "ui/LevelFinishedPanel.h"
#include "ui/UIManager.h"

namespace fs = std::filesystem;

namespace {

constexpr float FRAME = 1.0f / 60.0f;

using Config = std::vector<std::pair<std::string, std::string>>;
// Level files by number that replace the shipped ones, so a test plays the
// layout it is about whatever the shipped levels look like.
using Layouts = std::map<int, std::string>;

// A forward trampoline in the left lane that throws the runner 9 units ahead,
// across the stop line of the milestone 8 units on.
constexpr const char* JUMP_INTO_A_STOP = R"({"pathStepCount": 8,
  "trampolines": [{"position": [-2.3, 0, 50], "type": "Negative"}],
  "milestones": [{"z": 58, "areas": ["ooo", "oxo", "ooo"]}]})";
constexpr const char* THREE_STOPS = R"({"pathStepCount": 14,
  "milestones": [{"z": 30, "areas": ["oooo", "oooo"]}, {"z": 62, "areas": ["oooo", "oxxo", "oooo"]},
                 {"z": 122, "areas": ["oooo", "oooo", "oooo", "oooo"]}]})";
constexpr const char* NO_FREE_GATE =
    R"({"gates": [{"position": [0, 0, 16], "type": "Width", "value": 1, "hardness": 2}],
  "milestones": [{"z": 30, "areas": ["oo"]}]})";
constexpr const char* ONE_FREE_GATE =
    R"({"gates": [{"position": [0, 0, 16], "type": "Width", "value": 1, "hardness": 0}],
  "milestones": [{"z": 30, "areas": ["oo"]}]})";

// The game scene through GameSession, as the app runs it, in a data folder of
// its own, with remote values set before it starts, optionally a stored record
// and level layouts of the test's own.
struct PlayedGame {
  testsupport::DataFolder Folder{"playfaults"};
  std::unique_ptr<GameSession> Session;

  explicit PlayedGame(const Config& config = {}, const std::string& storedRecord = {}, const Layouts& layouts = {}) {
    if (!storedRecord.empty()) engine::KeyValueStore::Instance().SetString("PlayerData", storedRecord);
    for (const auto& [key, value] : config) testsupport::DataFolder::SetRemote(key, value);
    GameSession::Options o;
    o.AssetsDir = CASHPRESS_SOURCE_ASSETS;
    if (!layouts.empty()) {
      const fs::path assets = Folder.Dir / "assets";
      fs::copy(CASHPRESS_SOURCE_ASSETS, assets, fs::copy_options::recursive);
      for (const auto& [number, text] : layouts) {
        char name[32];
        std::snprintf(name, sizeof name, "level_%02d.json", number);
        std::ofstream(assets / "levels" / name) << text;
      }
      o.AssetsDir = assets.string();
    }
    o.ShowLoadingScene = false;
    Session = std::make_unique<GameSession>(o);
    EXPECT_TRUE(Session->Start());
    Run(0.2f);
  }
  ~PlayedGame() { Session.reset(); }

  GameManager* Gm() const { return Session->Game(); }
  Player* Runner() const { return Gm()->PlayerManager->CurrentPlayer; }
  HudPanel* Hud() const { return Gm()->UIManager->GetPanel<HudPanel>(Panels::Hud); }
  engine::Scene& Scene() const { return *Session->ActiveScene(); }
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) Session->Frame(FRAME);
  }
  // Frames until the condition holds (checked after each frame); false at the limit.
  bool RunUntil(const std::function<bool()>& done, float maxSeconds, const std::function<void()>& each = {}) {
    for (int i = 0; i < static_cast<int>(maxSeconds * 60.0f); ++i) {
      Session->Frame(FRAME);
      if (each) each();
      if (done()) return true;
    }
    return false;
  }
  // The level as the debug options set it: saved, then back to the main menu
  // (level 2 asks for a review there, which covers the menu).
  void GoToLevel(int level) {
    Gm()->PlayerManager->SetLevelData(level);
    Gm()->ResetToMainMenu();
    Run(0.1f);
  }
  void Play() {
    const auto click = Scene().GetSystem<engine::UIEventSystem>().Click("MainMenu/ButtonPlay");
    ASSERT_TRUE(click.Ok()) << click.Reason;
  }
  // Steers the runner into a lane of the track.
  void SteerTo(float x) { Runner()->MoveHorizontal((x - Runner()->GetNode()->Position().x) / Runner()->SwipeSpeed); }
  template <typename T>
  int ActivePooled() const {
    int n = 0;
    Session->ActiveScene()->ForEachComponent([&n](engine::Component& c) {
      if (auto* p = dynamic_cast<T*>(&c)) n += p->IsActive ? 1 : 0;
    });
    return n;
  }
};

std::string Text(const engine::TextGraphic* label) { return label ? label->GetText() : std::string("<none>"); }

}  // namespace

// The HUD's mini-game display gets the level's marks, follows the visit and,
// after it, the HUD shows the result.
TEST(PlayFaults, TheHudShowsTheMarksTheVisitAndItsResult) {
  PlayedGame g;
  HudPanel* hud = g.Hud();
  MiniGameDisplay* display = hud->MiniGameDisplay;
  ASSERT_NE(display, nullptr);
  // The marks of level 1 with the defaults, at 60 % and 95 % of the gauge, and their multipliers.
  EXPECT_FLOAT_EQ(hud->AveragePoint(), 0.6f);
  EXPECT_FLOAT_EQ(hud->BestPoint(), 0.95f);
  const float height = display->BarImageRectTransform->Height();
  ASSERT_GT(height, 0.0f);
  EXPECT_NEAR(display->Average->AnchoredPosition.y, 0.6f * height, 0.01f);
  EXPECT_NEAR(display->Best->AnchoredPosition.y, 0.95f * height, 0.01f);
  EXPECT_EQ(Text(display->AverageText), "x1.2");
  EXPECT_EQ(Text(display->BestText), "x2");
  EXPECT_EQ(Text(display->StatusText), "UNDER AVERAGE");

  g.Play();
  Milestone* milestone = g.Runner()->ActiveMilestone;
  ASSERT_NE(milestone, nullptr);
  EXPECT_EQ(milestone->HudMiniGameDisplay, display);
  float fill = 0.0f;
  float marker = 0.0f;
  std::string coins;
  const bool shown = g.RunUntil([&] { return hud->MilestoneMessageBg->ActiveSelf(); }, 90.0f,
                                [&] {
                                  fill = std::max(fill, hud->MiniGameBarImage->FillAmount());
                                  marker = std::max(marker, display->Current->AnchoredPosition.y);
                                  if (Text(hud->MiniGameStackedCoinText) != "$0")
                                    coins = Text(hud->MiniGameStackedCoinText);
                                });
  ASSERT_TRUE(shown) << "no milestone message after the visit";
  EXPECT_GT(fill, 0.0f);
  EXPECT_NEAR(marker, fill * height, 1.0f);
  EXPECT_EQ(coins, "$" + std::to_string(milestone->StackedCoinCount));
  EXPECT_NE(Text(display->CurrentText), "0%");
  // The message that shows is the visit's: one of the three, as the fill reached.
  const PlayerManager* players = g.Gm()->PlayerManager;
  engine::Node* expected = players->IsBestReached()      ? hud->BestPerformance
                           : players->IsAverageReached() ? hud->OverAverage
                                                         : hud->BelowAverage;
  for (engine::Node* result : {hud->BelowAverage, hud->OverAverage, hud->BestPerformance})
    EXPECT_EQ(result->ActiveSelf(), result == expected) << result->Name();
}

// A best result on a level of one milestone: the message says so, the burst
// plays from its pool template, and the pool logs no missing template.
TEST(PlayFaults, ABestResultOnTheOnlyMilestoneShowsItsMessageAndItsBurst) {
  PlayedGame g(Config{{"LevelBasedMiniGameAverageValueList", "0.02"}, {"LevelBasedMiniGameBestValueList", "0.05"}});
  LogCapture log;
  HudPanel* hud = g.Hud();
  g.Play();
  ASSERT_EQ(g.Runner()->LevelMilestones().size(), 1u);
  int bursts = 0;
  ASSERT_TRUE(g.RunUntil([&] { return hud->MilestoneMessageBg->ActiveSelf(); }, 90.0f,
                         [&] { bursts = std::max(bursts, g.ActivePooled<BestParticle>()); }));
  g.Run(0.1f);
  bursts = std::max(bursts, g.ActivePooled<BestParticle>());
  EXPECT_TRUE(hud->BestPerformance->ActiveSelf());
  EXPECT_FALSE(hud->BelowAverage->ActiveSelf());
  EXPECT_EQ(Text(hud->MiniGameDisplay->StatusText), "BEST");
  EXPECT_EQ(bursts, 1);
  for (const std::string& line : log.Errors()) EXPECT_EQ(line.find("prefab"), std::string::npos) << line;
}

// A level of three milestones, played again (as the recurring order replays
// levels), makes three visits again and completes with none pending.
TEST(PlayFaults, ALevelOfThreeMilestonesMakesThreeVisitsOnEveryPlay) {
  PlayedGame g(Config{}, {}, Layouts{{4, THREE_STOPS}});
  int visits = 0;
  auto counting = g.Gm()->OnMiniGameStarted.Subscribe([&visits] { ++visits; });
  for (int play = 1; play <= 3; ++play) {
    g.GoToLevel(4);
    ASSERT_EQ(g.Gm()->LevelManager->GetActivatedLevel()->Milestones.size(), 3u);
    visits = 0;
    const int completed = g.Session->LevelsCompleted();
    g.Play();
    ASSERT_TRUE(g.RunUntil([&] { return g.Session->LevelsCompleted() > completed; }, 240.0f)) << "play " << play;
    EXPECT_EQ(visits, 3) << "play " << play;
    EXPECT_EQ(g.Runner()->ActiveMilestone, nullptr) << "play " << play;
    EXPECT_TRUE(g.Runner()->LevelMilestones().empty()) << "play " << play;
  }
}

// A forward trampoline just before a milestone: the jump carries the runner
// into the stop, and the stop holds until the visit ends.
TEST(PlayFaults, AJumpIntoAMilestoneStopsTheRunnerForTheWholeVisit) {
  {
    const int level = 4;
    PlayedGame g(Config{}, {}, Layouts{{level, JUMP_INTO_A_STOP}});
    g.GoToLevel(level);
    g.Play();
    Player* runner = g.Runner();
    bool jumpedIntoIt = false;
    bool droveOn = false;
    bool wasOn = false;
    float lastY = 0.0f;
    const int completed = g.Session->LevelsCompleted();
    g.RunUntil([&] { return g.Session->LevelsCompleted() > completed; }, 240.0f,
               [&] {
                 g.SteerTo(-2.3f);  // the trampolines' lane
                 const bool on = runner->IsOnMilestone();
                 if (on && !wasOn && lastY > 0.05f) jumpedIntoIt = true;  // stopped while still in the air
                 if (on && runner->CanMoveForward) droveOn = true;
                 wasOn = on;
                 lastY = runner->GetNode()->Position().y;
               });
    EXPECT_EQ(g.Session->LevelsCompleted(), completed + 1) << "level " << level;
    EXPECT_TRUE(jumpedIntoIt) << "level " << level << ": the jump did not reach the milestone";
    EXPECT_FALSE(droveOn) << "level " << level << ": the runner drove on during the mini game";
  }
}

// A restart (the capture tool's "open level") in the middle of a jump or just
// after the level-end stop leaves the runner standing at the start: no run
// resumes and no completion follows.
TEST(PlayFaults, ARestartDuringAJumpOrTheLevelEndStopLeavesTheRunnerAtTheStart) {
  struct Case {
    const char* Name;
    std::function<bool(Player&)> When;
  };
  const Case cases[] = {
      {"DuringAJump", [](Player& p) { return p.GetNode()->Position().y > 0.5f && !p.IsOnMilestone(); }},
      {"JustAfterTheLevelEndStop", [](Player& p) { return p.HasInteractedLevelEnd(); }},
  };
  for (const Case& c : cases) {
    PlayedGame g(Config{}, {}, Layouts{{4, JUMP_INTO_A_STOP}});
    g.GoToLevel(4);
    g.Play();
    Player* runner = g.Runner();
    ASSERT_TRUE(g.RunUntil([&] { return c.When(*runner); }, 240.0f, [&] { g.SteerTo(-2.3f); })) << c.Name;
    const int completed = g.Session->LevelsCompleted();
    g.Gm()->RestartGame();
    g.Run(3.0f);
    EXPECT_FALSE(runner->CanMoveForward) << c.Name;
    EXPECT_NEAR(runner->GetNode()->Position().z, 0.0f, 1e-3f) << c.Name;
    EXPECT_EQ(g.Session->LevelsCompleted(), completed) << c.Name;
  }
}

// The return to the start rebuilds the machine; nothing breaks there.
TEST(PlayFaults, TheMachineRebuiltAtTheStartPlaysNoBreakEffects) {
  PlayedGame g;
  ASSERT_EQ(g.ActivePooled<BreakParticle>(), 0);
  g.Gm()->RestartGame();
  EXPECT_EQ(g.ActivePooled<BreakParticle>(), 0);
  EXPECT_EQ(g.Runner()->Machine->Length, g.Gm()->JsonConverter->PlayerData.MachineLengthLevel + 1);
}

// Free gates are unlocked again by every reset; each counts once per play of
// its own level, whichever level is active when a rewarded success resets them all.
TEST(PlayFaults, AFreeGateCountsOnceForItsOwnLevel) {
  PlayedGame g(Config{}, {}, Layouts{{1, NO_FREE_GATE}, {2, ONE_FREE_GATE}, {3, ONE_FREE_GATE}});
  g.GoToLevel(3);
  g.GoToLevel(2);  // the level played
  Level* active = g.Gm()->LevelManager->GetActivatedLevel();
  ASSERT_EQ(active->UnlockedGateCount, 1);
  g.Gm()->AdsManager->OnRewardedSuccess.Raise();
  g.Gm()->AdsManager->OnRewardedSuccess.Raise();
  EXPECT_EQ(active->UnlockedGateCount, 1);
  g.GoToLevel(1);
  g.Gm()->AdsManager->OnRewardedSuccess.Raise();
  EXPECT_EQ(g.Gm()->LevelManager->GetActivatedLevel()->UnlockedGateCount, 0);
}

// Amounts past the int range stop at its end instead of wrapping negative.
TEST(PlayFaults, AmountsBeyondTheIntRangeSaturate) {
  PlayedGame g(Config{}, {}, Layouts{{1, NO_FREE_GATE}});
  std::vector<Door*> doors;
  g.Gm()->LevelManager->GetActivatedLevel()->GetNode()->GetComponentsInChildren(doors, true);
  ASSERT_FALSE(doors.empty());
  Door* door = doors.front();
  door->GateHardnessLevel = 1.0e30f;  // a gate set far too hard
  door->ResetForReUse();
  EXPECT_EQ(door->DefaultHealth, INT_MAX);
  door->ActivateDoublePress();
  EXPECT_EQ(door->DefaultHealth, INT_MAX);
  EXPECT_EQ(LevelEndStep::VariedPrice(INT_MAX, LevelEndStep::Variant::OneDearer, 0, 0), INT_MAX);

  // A reward past the range, through the claim multiplier's zones.
  g.Runner()->Machine->TotalMoney = 3.0e9f;
  auto* finish = g.Gm()->UIManager->GetPanel<LevelFinishedPanel>(Panels::Finish);
  finish->UpdateRewardLabels();
  EXPECT_EQ(finish->GetInGameRewardedCoin(), INT_MAX);
  finish->ShowPanel();
  finish->ClaimMultiplierUI->Show();
  g.Run(1.0f);
  EXPECT_EQ(finish->ClaimMultiplierUI->AmountBeforeClaim(), INT_MAX);
  EXPECT_EQ(finish->ClaimMultiplierUI->AmountToClaim(), INT_MAX);
}

// A stored level number out of range is brought into range and named; the
// last level number there is stays the level number when a level completes.
TEST(PlayFaults, AStoredLevelNumberIsKeptInItsRange) {
  struct Case {
    const char* Stored;
    int Loaded;
    int AfterCompletion;
  };
  for (const Case& c : {Case{"-5", 1, 2}, Case{"0", 1, 2}, Case{"2147483647", INT_MAX, INT_MAX}}) {
    LogCapture log;
    PlayedGame g(Config{}, std::string("{\"LevelNumber\":") + c.Stored + "}");
    EXPECT_EQ(g.Gm()->PlayerManager->GetLevelNumber(), c.Loaded) << c.Stored;
    EXPECT_EQ(g.Gm()->LevelManager->CurrentLevelNumber, c.Loaded) << c.Stored;
    EXPECT_NE(g.Gm()->LevelManager->GetActivatedLevel(), nullptr) << c.Stored;
    g.Gm()->PlayerManager->UpdateLevelData();
    EXPECT_EQ(g.Gm()->PlayerManager->GetLevelNumber(), c.AfterCompletion) << c.Stored;
    const bool moved = c.Loaded != std::stoi(c.Stored);
    bool named = false;
    for (const std::string& line : log.Errors())
      named = named || line.find("LevelNumber " + std::string(c.Stored)) != std::string::npos;
    EXPECT_EQ(named, moved) << c.Stored;
  }
}

// "Reset all" from either control gives the next scene a fresh install: the old
// scene, taken down, writes none of its services' records into the wiped store.
TEST(PlayFaults, ResetAllFromEitherControlStartsAsAFreshInstall) {
  struct Case {
    const char* Name;
    std::function<void(PlayedGame&)> Reset;
  };
  const Case cases[] = {
      {"DebugOptions", [](PlayedGame&) { DebugOptions::Current->ResetAllGame(); }},
      {"CreativePanel",
       [](PlayedGame& g) {
         auto* creative = g.Gm()->UIManager->GetPanel<CreativePanel>(Panels::CreativePanel);
         ASSERT_NE(creative, nullptr);
         creative->ShowPanel();
         const auto click = g.Scene().GetSystem<engine::UIEventSystem>().Click(creative->ResetGameButton->GetNode());
         ASSERT_TRUE(click.Ok()) << click.Reason;
       }},
  };
  for (const Case& c : cases) {
    PlayedGame g(Config{{"IsCreativePanelOn", "true"}});
    g.Play();
    g.Run(5.0f);  // play time for the interstitial timer and the social minutes
    ASSERT_GT(g.Gm()->FacebookEventManager->GetFacebookData().TimeSpendInSeconds, 4.0f);
    c.Reset(g);
    g.Run(0.1f);
    engine::KeyValueStore& store = engine::KeyValueStore::Instance();
    EXPECT_EQ(store.GetInt("InsterstitialRemainingTime", 0), 0) << c.Name;
    // The new scene's counters start from nothing, not from what the old one wrote.
    EXPECT_LT(g.Gm()->FacebookEventManager->GetFacebookData().TimeSpendInSeconds, 1.0f) << c.Name;
    EXPECT_EQ(g.Gm()->FacebookEventManager->GetFacebookData().RwdWatchedCount, 0) << c.Name;
    EXPECT_EQ(g.Gm()->AdsManager->GetAdsData().MilestoneRwEffectLevel, 0) << c.Name;
    EXPECT_EQ(g.Gm()->PlayerManager->GetLevelNumber(), 1) << c.Name;
  }
}
