// A level played under the double press, through the game's own scene: what
// the booster changes (stamp value, machine height and look, gate and silo
// prices, gun stacks) while it runs, and that all of it returns when it ends,
// whether it ends with the return to the main menu or in the middle of a run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "config/RemoteConfigManager.h"
#include "core/GameManager.h"
#include "core/enums/BoosterTypes.h"
#include "level/Door.h"
#include "level/Level.h"
#include "level/LevelManager.h"
#include "machine/LengthPart.h"
#include "machine/Machine.h"
#include "machine/MoneyObject.h"
#include "minigame/Milestone.h"
#include "minigame/MoneyGun.h"
#include "platform/core/Scene.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/UIEventSystem.h"
#include "progression/BoosterBase.h"
#include "progression/BoosterManager.h"
#include "runner/Player.h"
#include "save/PlayerManager.h"
#include "scene/GameSession.h"

namespace fs = std::filesystem;

namespace {

// One step at 60 frames per second, the same rate by which Run and RunUntil turn seconds into
// frames.
constexpr float FRAME = 1.0f / 60.0f;

// What the double press touches, read off the running game.
struct Snapshot {
  int StartValue = 0;
  float MachineY = 0.0f;
  bool DoublePressLook = false;
  // In the order the level lists its gates, so two snapshots of one level can be compared entry by
  // entry.
  std::vector<int> GatePrices;
  int SiloLevelOne = 0;
  int GunStack = 0;
};

// A whole game session on a store of its own. Gm, Runner and Booster are null until Start() has
// succeeded, and the other helpers rely on them or on a running session.
struct DoublePressGame {
  fs::path Dir;
  std::unique_ptr<GameSession> Session;
  GameManager* Gm = nullptr;
  Player* Runner = nullptr;
  BoosterBase* Booster = nullptr;

  DoublePressGame() {
    // The process id and the test name keep test processes and the tests within one process out of
    // each other's folders.
    Dir = fs::temp_directory_path() / ("cashpress-doublepress-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(Dir);
    fs::create_directories(Dir);
    // The store is opened before the session exists, so the session finds this test's file from
    // the beginning.
    engine::KeyValueStore::Instance().Open((Dir / "prefs.sqlite3").string());
    GameSession::Options o;
    o.AssetsDir = CASHPRESS_SOURCE_ASSETS;
    o.ShowLoadingScene = false;
    Session = std::make_unique<GameSession>(o);
  }
  ~DoublePressGame() {
    // The session goes first, while the store is still open, and the folder is deleted only after
    // the store has closed its file.
    Session.reset();
    engine::KeyValueStore::Instance().Close();
    fs::remove_all(Dir);
  }
  // Kept apart from the constructor because fatal assertions return from the function, which a
  // constructor does not allow.
  void Start() {
    ASSERT_TRUE(Session->Start());
    // Thirty frames for the game to settle before its objects are looked up.
    Run(0.5f);
    Gm = Session->Game();
    ASSERT_NE(Gm, nullptr);
    Runner = Gm->PlayerManager->CurrentPlayer;
    Booster = Gm->BoosterManager->GetBooster(BoosterTypes::DoublePress);
    ASSERT_NE(Booster, nullptr);
  }
  void Run(float seconds) {
    // Rounded, not truncated: Run(FRAME) must give one frame even if 1/60 times 60 falls just
    // under 1 in float.
    for (int i = 0; i < static_cast<int>(std::lround(seconds * 60.0f)); ++i) Session->Frame(FRAME);
  }
  // The condition is tested before each frame and once more after the last, so one that already
  // holds costs no frame. 180 seconds allow 10800 frames.
  template <typename F>
  bool RunUntil(F done, float maxSeconds) {
    for (int i = 0; i < static_cast<int>(maxSeconds * 60.0f); ++i) {
      if (done()) return true;
      Session->Frame(FRAME);
    }
    return done();
  }
  void Play() {
    const auto click = Session->ActiveScene()->GetSystem<engine::UIEventSystem>().Click("MainMenu/ButtonPlay");
    ASSERT_TRUE(click.Ok()) << click.Reason;
  }
  Level* ActiveLevel() const { return Gm->LevelManager->GetActivatedLevel(); }
  // Doors are picked out of the level's interactables by type, keeping their order.
  std::vector<Door*> Gates(const Level* level) const {
    std::vector<Door*> out;
    for (Interactable* i : level->GetInteractables())
      if (auto* door = dynamic_cast<Door*>(i)) out.push_back(door);
    return out;
  }
  Snapshot Take() const {
    Snapshot s;
    Machine* m = Runner->Machine;
    s.StartValue = m->StartValue;
    s.MachineY = m->GetNode()->LocalPosition().y;
    // Length part 0 and milestone 0 stand for the rest; at() throws if the list is empty.
    s.DoublePressLook = m->LengthParts.at(0)->DoublePressObject->ActiveSelf();
    for (const Door* door : Gates(ActiveLevel())) s.GatePrices.push_back(door->DefaultHealth);
    const Milestone* milestone = ActiveLevel()->Milestones.at(0);
    s.SiloLevelOne = milestone->CalculateLevelValue(1);
    s.GunStack = milestone->MoneyGun->StackValue();
    return s;
  }
  // Banknotes lying on the track now.
  std::vector<int> BanknoteValues() const {
    std::vector<int> out;
    // A bill that is inactive, itself or through a parent, is skipped.
    Session->ActiveScene()->ForEachComponent([&](engine::Component& c) {
      if (auto* bill = dynamic_cast<MoneyObject*>(&c); bill && bill->GetNode()->ActiveInHierarchy())
        out.push_back(bill->Value);
    });
    return out;
  }
  // The machine's rest height during a run: the top of its stamping stroke
  // over one full stamp interval.
  float RestHeight() {
    // Measuring plays the game on by 60 frames, a full second, so a snapshot meant to match a
    // moment must be taken with that in mind.
    float top = Runner->Machine->GetNode()->LocalPosition().y;
    for (int i = 0; i < 60; ++i) {
      Session->Frame(FRAME);
      top = std::max(top, Runner->Machine->GetNode()->LocalPosition().y);
    }
    return top;
  }
  float GateRatio() const { return Gm->RemoteConfigManager->GetDoublePressGateBaseEffectRatio(); }
  float SiloRatio() const { return Gm->RemoteConfigManager->GetDoublePressSiloUnlockEffectRatio(); }
};

// The machine's height is compared by the caller: during a run it moves with every stamp.
void ExpectRestored(const Snapshot& now, const Snapshot& before, const char* when) {
  EXPECT_EQ(now.StartValue, before.StartValue) << when;
  // Expects the look to be off outright instead of comparing it with the earlier snapshot.
  EXPECT_FALSE(now.DoublePressLook) << when;
  EXPECT_EQ(now.GatePrices, before.GatePrices) << when;
  EXPECT_EQ(now.SiloLevelOne, before.SiloLevelOne) << when;
  EXPECT_EQ(now.GunStack, before.GunStack) << when;
}

TEST(DoublePressLevel, BoughtBeforeTheRunItDoublesTheStampRaisesThePricesAndEndsWithTheReturnToTheMenu) {
  DoublePressGame g;
  g.Start();
  Level* level = g.ActiveLevel();
  // Has to be taken before the booster starts, as every later comparison in this test is made
  // against it.
  const Snapshot before = g.Take();
  ASSERT_FALSE(before.GatePrices.empty()) << "the first level has gates";
  EXPECT_EQ(before.StartValue, 1);
  EXPECT_EQ(before.SiloLevelOne, 1000);
  EXPECT_FALSE(before.DoublePressLook);

  g.Booster->Duration = 600.0f;  // outlasts the level: the return to the menu ends it
  // Activated in the main menu, so the level has not started and its prices may still rise.
  ASSERT_TRUE(g.Gm->BoosterManager->ActivateBooster(BoosterTypes::DoublePress));
  const Snapshot during = g.Take();
  EXPECT_TRUE(g.Runner->IsDoublePressActive);
  EXPECT_EQ(during.StartValue, 2);
  // No run is on, so the machine is not stamping and the two heights can be compared directly.
  EXPECT_NEAR(during.MachineY - before.MachineY, Machine::DOUBLE_PRESS_LIFT, 1e-5f);
  EXPECT_TRUE(during.DoublePressLook);
  ASSERT_EQ(during.GatePrices.size(), before.GatePrices.size());
  // Gate prices are cut down to a whole number: with a ratio of 0.5, for example, 5 would become
  // 7.5 and then 7.
  for (std::size_t i = 0; i < before.GatePrices.size(); ++i)
    EXPECT_EQ(during.GatePrices[i], static_cast<int>(std::trunc((1.0f + g.GateRatio()) * before.GatePrices[i])))
        << "gate " << i;
  // The silo price is rounded to the nearest whole number instead of cut. The 2700 below
  // corresponds to a ratio of 1.7: 2.7 times 1000.
  EXPECT_EQ(during.SiloLevelOne, static_cast<int>(std::nearbyint((1.0f + g.SiloRatio()) * 1000.0f)));
  EXPECT_EQ(during.SiloLevelOne, 2700);
  EXPECT_EQ(during.GunStack, before.GunStack) << "stacks take half of the doubled stamp value";

  g.Play();
  g.Run(1.5f);
  const std::vector<int> bills = g.BanknoteValues();
  ASSERT_FALSE(bills.empty()) << "the machine printed";
  // A bill stamped three times, for instance, is worth 6; an odd value would mean that some stamp
  // added the plain 1.
  for (int v : bills) EXPECT_EQ(v % 2, 0) << "every stamp adds the doubled value: " << v;
  EXPECT_NE(std::find(bills.begin(), bills.end(), 2), bills.end()) << "a fresh print is worth 2";
  EXPECT_EQ(g.Take().GatePrices, during.GatePrices) << "the start of the run keeps the raised prices";

  // The whole level under the double press: the visit, the level end.
  ASSERT_TRUE(g.RunUntil([&] { return g.Session->LevelsCompleted() == 1; }, 180.0f));
  // Completing the level does not end the booster; that is left to the return to the menu.
  EXPECT_TRUE(g.Booster->IsRunning());
  EXPECT_EQ(g.Runner->Machine->StartValue, 2);
  g.Run(2.0f);
  g.Gm->ResetToMainMenu();  // what the level finished panel raises
  g.Run(0.5f);
  EXPECT_FALSE(g.Booster->IsRunning());
  EXPECT_FALSE(g.Runner->IsDoublePressActive);
  EXPECT_EQ(g.Runner->Machine->StartValue, 1);
  // Back in the menu there is no stamping stroke, so the height must match the first snapshot.
  EXPECT_FLOAT_EQ(g.Runner->Machine->GetNode()->LocalPosition().y, before.MachineY);
  EXPECT_FALSE(g.Runner->Machine->LengthParts.at(0)->DoublePressObject->ActiveSelf());
  // The level just played went back to normal prices although the next one
  // was already active when the booster ended.
  ASSERT_NE(g.ActiveLevel(), level);
  // level was remembered before the run, because ActiveLevel() now gives the next one.
  for (const Milestone* m : level->Milestones) {
    EXPECT_FALSE(m->IsDoublePressActive());
    EXPECT_EQ(m->CalculateLevelValue(1), 1000);
  }
  for (const Milestone* m : g.ActiveLevel()->Milestones) EXPECT_EQ(m->CalculateLevelValue(1), 1000);
}

TEST(DoublePressLevel, EndingDuringTheRunLowersThePricesAgainAndKeepsTheSiloMoney) {
  DoublePressGame g;
  g.Start();
  const Snapshot before = g.Take();
  // Short enough to run out while the player is still on the way to the first stop.
  g.Booster->Duration = 5.0f;
  ASSERT_TRUE(g.Gm->BoosterManager->ActivateBooster(BoosterTypes::DoublePress));
  g.Play();
  Milestone* milestone = g.Runner->ActiveMilestone;
  ASSERT_NE(milestone, nullptr);
  float silo = 0.0f;
  while (g.Booster->IsRunning()) {
    // Read before the frame, so after the loop silo holds the amount from just before the frame in
    // which the booster ended.
    silo = milestone->Value;
    g.Run(FRAME);
    // Also keeps the loop from running forever if the timer does not count down.
    ASSERT_LT(g.Session->SimulatedSeconds(), 30.0) << "the timer never ran out";
  }
  EXPECT_GT(silo, 0.0f) << "money reached the silo before the end";
  EXPECT_FALSE(g.Runner->IsOnMilestone()) << "the booster ended on the way, not at the stop";
  ExpectRestored(g.Take(), before, "after a mid-run end");
  // At least, not equal: the last frame may have poured in more money.
  EXPECT_GE(milestone->Value, silo) << "the money poured in stays in the silo";
  // Lowering the price must not make the money already in the silo buy a level.
  EXPECT_EQ(milestone->GetCurrentLevel(), 0);
  // Measured over a second of play, since a single reading could fall in the middle of a stroke.
  EXPECT_NEAR(g.RestHeight(), before.MachineY, 1e-4f) << "back down to the plain rest height";

  // The rest of the run is normal: fresh prints are worth 1 again.
  g.Run(1.0f);
  // Older bills with doubled values may still be lying there, so the check looks for one worth 1
  // and does not demand it of all.
  const std::vector<int> bills = g.BanknoteValues();
  EXPECT_NE(std::find(bills.begin(), bills.end(), 1), bills.end());
  // The level must still be playable to its end after the prices changed on the way.
  ASSERT_TRUE(g.RunUntil([&] { return g.Session->LevelsCompleted() == 1; }, 180.0f));
}

TEST(DoublePressLevel, StartedDuringTheRunItDoublesTheStampButLeavesThePricesAlone) {
  DoublePressGame g;
  g.Start();
  g.Play();
  // Measured first because it plays a second of the run; the snapshot after it then describes the
  // moment just before the booster starts.
  const float rest = g.RestHeight();
  const Snapshot before = g.Take();
  Milestone* milestone = g.Runner->ActiveMilestone;
  g.Booster->Duration = 3.0f;
  g.Booster->TryAndActivateOfferToShow();  // what a double-press gate does when driven through
  // No frame passes between the activation and this snapshot, so the differences come from the
  // booster alone.
  const Snapshot during = g.Take();
  EXPECT_EQ(during.StartValue, 2);
  EXPECT_TRUE(during.DoublePressLook);
  EXPECT_EQ(during.GatePrices, before.GatePrices) << "a running level keeps its prices";
  EXPECT_EQ(during.SiloLevelOne, before.SiloLevelOne);
  EXPECT_TRUE(g.Booster->HasOfferToShow(false));
  // This uses up one of the booster's three seconds, so it is still running when the loop below
  // begins.
  EXPECT_NEAR(g.RestHeight() - rest, Machine::DOUBLE_PRESS_LIFT, 1e-4f);

  float silo = 0.0f;
  while (g.Booster->IsRunning()) {
    silo = milestone->Value;
    g.Run(FRAME);
  }
  EXPECT_GT(silo, 0.0f);
  // The prices never rose here, so this also catches an end that lowers them although there was
  // nothing to undo.
  ExpectRestored(g.Take(), before, "after the end");
  EXPECT_GE(milestone->Value, silo) << "the end of a double press that never raised the silo leaves it alone";
  // Compared with the rest height measured in this run, which is free of the stroke's movement.
  EXPECT_NEAR(g.RestHeight(), rest, 1e-4f);
}

}  // namespace
