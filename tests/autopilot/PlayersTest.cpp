// The autopilot's two players on small built levels: what the skilled one
// chooses (the gate it can finish paying over a better one it cannot, a line
// clear of a wall), and that the casual one's whims come from its seed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "core/GameManager.h"
#include "level/Door.h"
#include "level/Level.h"
#include "level/LevelManager.h"
#include "machine/Machine.h"
#include "platform/config/RemoteConfigStore.h"
#include "platform/storage/KeyValueStore.h"
#include "runner/Player.h"
#include "save/PlayerManager.h"
#include "scene/GameSession.h"

namespace fs = std::filesystem;

namespace {

// An assets folder of the shipped scene settings and one level file of the test's own.
struct BuiltLevel {
  fs::path Dir;
  explicit BuiltLevel(const std::string& levelJson) {
    static int count = 0;
    Dir = fs::temp_directory_path() / ("cashpress-pilot-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
    fs::remove_all(Dir);
    fs::create_directories(Dir / "levels");
    fs::copy_file(fs::path(CASHPRESS_SOURCE_ASSETS) / "scene.json", Dir / "scene.json");
    std::ofstream(Dir / "levels" / "level_01.json") << levelJson;
    engine::KeyValueStore::Instance().Open((Dir / "prefs.sqlite3").string());
  }
  ~BuiltLevel() {
    engine::KeyValueStore::Instance().Close();
    fs::remove_all(Dir);
  }
};

// One session played by the pilot from the main menu; each frame's machine x is kept.
struct PilotRun {
  GameSession Session;
  Autopilot Pilot;
  std::vector<float> Xs;
  PilotRun(const BuiltLevel& level, PlayerKind kind, std::uint64_t seed)
      : Session(Options(level, seed)), Pilot(seed, kind) {}
  static GameSession::Options Options(const BuiltLevel& level, std::uint64_t seed) {
    GameSession::Options o;
    o.AssetsDir = level.Dir.string();
    o.ShowLoadingScene = false;
    o.Seed = seed;
    return o;
  }
  Player* Runner() const {
    GameManager* gm = Session.Game();
    return gm && gm->PlayerManager ? gm->PlayerManager->CurrentPlayer : nullptr;
  }
  // Plays until the machine's front passes z (or the level end), at most a minute.
  void PlayTo(float z) {
    for (int frame = 0; frame < 60 * 60; ++frame) {
      Session.Frame(1.0f / 60.0f);
      Pilot.Step(Session);
      Player* p = Runner();
      if (!p || !p->CanMoveForward) continue;
      Xs.push_back(p->GetNode()->Position().x);
      if (p->GetNode()->Position().z > z || p->LevelEnd) return;
    }
  }
  Door* GateNamed(const std::string& name) const {
    Level* level = Session.Game()->LevelManager->GetActivatedLevel();
    for (Interactable* i : level->GetInteractables())
      if (auto* d = dynamic_cast<Door*>(i); d && d->DoorName == name) return d;
    return nullptr;
  }
};

}  // namespace

TEST(SkilledPlayer, TakesTheGateItCanFinishPayingOverABetterOneItCannot) {
  // On the right a gate worth far more (three rows), priced out of reach of
  // the starting machine; on the left one more column at a price it can pay.
  BuiltLevel level(R"({
    "pathStepCount": 5,
    "gates": [
      {"position": [-2.3, 0, 16], "type": "Width", "value": 1, "hardness": 1.5, "name": "CHEAP", "group": "A"},
      {"position": [2.3, 0, 16], "type": "Length", "value": 3, "hardness": 40, "name": "DEAR", "group": "A"}
    ],
    "milestones": [{"z": 42, "areas": ["oooo"]}]
  })");
  PilotRun run(level, PlayerKind::Skilled, 3);
  ASSERT_TRUE(run.Session.Start());
  run.PlayTo(2.0f);
  ASSERT_NE(run.Runner(), nullptr);
  ASSERT_EQ(run.Runner()->Machine->Length, 2);
  run.PlayTo(18.0f);
  Player* p = run.Runner();
  ASSERT_NE(p, nullptr);
  Door* cheap = run.GateNamed("CHEAP");
  Door* dear = run.GateNamed("DEAR");
  ASSERT_NE(cheap, nullptr);
  ASSERT_NE(dear, nullptr);
  EXPECT_TRUE(cheap->CanInteract()) << "the affordable gate was paid";
  EXPECT_TRUE(cheap->IsInteracted()) << "and driven through";
  EXPECT_FALSE(dear->CanInteract());
  // Stamped on after it unlocked, the gate gave a column or two; the rows stay.
  EXPECT_GE(p->Machine->SpawnParts.size(), 5u);
  EXPECT_EQ(p->Machine->Length, 2);
}

TEST(SkilledPlayer, SteersClearOfABlockInItsLine) {
  // A wall across the middle lanes right ahead of the start, and a knife beside it.
  BuiltLevel level(R"({
    "pathStepCount": 5,
    "obstacles": [
      {"kind": "Block", "position": [0, 0, 12], "size": [3.4, 1, 1]},
      {"kind": "Knife", "position": [-3.2, 0, 12]}
    ],
    "milestones": [{"z": 42, "areas": ["oooo"]}]
  })");
  PilotRun run(level, PlayerKind::Skilled, 3);
  ASSERT_TRUE(run.Session.Start());
  run.PlayTo(2.0f);
  Player* p = run.Runner();
  ASSERT_NE(p, nullptr);
  const std::size_t slots = p->Machine->SpawnParts.size();
  const int rows = p->Machine->Length;
  run.PlayTo(16.0f);
  EXPECT_EQ(p->Machine->SpawnParts.size(), slots) << "no row or column broken off";
  EXPECT_EQ(p->Machine->Length, rows);
  EXPECT_GT(p->GetNode()->Position().x, 1.7f) << "it passed to the right of the wall, away from the knife";
}

TEST(CasualPlayer, ItsWhimsComeFromItsSeed) {
  const std::string levelJson = R"({
    "pathStepCount": 6,
    "gates": [{"position": [0, 0, 30], "type": "Rate", "value": 5, "hardness": 1.0}],
    "milestones": [{"z": 50, "areas": ["oooo"]}]
  })";
  auto play = [&](std::uint64_t seed) {
    BuiltLevel level(levelJson);
    PilotRun run(level, PlayerKind::Casual, seed);
    EXPECT_TRUE(run.Session.Start());
    run.PlayTo(45.0f);
    return std::make_pair(run.Xs, run.Pilot.PressLog());
  };
  const auto first = play(11);
  const auto again = play(11);
  const auto other = play(12);
  ASSERT_GT(first.first.size(), 300u);
  EXPECT_EQ(first.first, again.first) << "the same seed drives the same lines, frame for frame";
  EXPECT_EQ(first.second, again.second);
  EXPECT_NE(first.first, other.first) << "another seed, other whims";
  // It wanders: more than one lane in a level.
  float lo = first.first.front(), hi = lo;
  for (float x : first.first) {
    lo = std::min(lo, x);
    hi = std::max(hi, x);
  }
  EXPECT_GT(hi - lo, 1.0f);
}

TEST(SkilledPlayer, TriesClaimAgainWhenNoVideoPlaysThenTakesThePlainReward) {
  // Every rewarded video breaks off: Claim comes back with the arrow standing
  // still. The player must try again and, in the end, move on with the plain
  // reward rather than wait at the finish panel for good.
  BuiltLevel level(R"({
    "pathStepCount": 4,
    "milestones": [{"z": 30, "areas": ["oooo"]}]
  })");
  engine::RemoteConfigStore::Instance().Set("Ads.RewardedFailRate", "1");
  struct Restore {
    ~Restore() { engine::RemoteConfigStore::Instance().Remove("Ads.RewardedFailRate"); }
  } restore;
  PilotRun run(level, PlayerKind::Skilled, 5);
  ASSERT_TRUE(run.Session.Start());
  bool sawFinish = false;
  bool madeRich = false;
  for (int frame = 0; frame < 60 * 240 && !(sawFinish && run.Pilot.Stage() == "main_menu"); ++frame) {
    run.Session.Frame(1.0f / 60.0f);
    run.Pilot.Step(run.Session);
    Player* p = run.Runner();
    // A reward worth an advertisement, so the player goes for the claim.
    if (!madeRich && p && p->LevelEnd && p->Machine) {
      p->Machine->TotalMoney = 1.0e6f;
      madeRich = true;
    }
    sawFinish = sawFinish || run.Pilot.Stage() == "Finish";
  }
  ASSERT_TRUE(sawFinish);
  EXPECT_EQ(run.Pilot.Stage(), "main_menu") << "the player left the finish panel";
  int claims = 0;
  std::string last;
  for (const std::string& path : run.Pilot.PressLog()) {
    if (path.find("Finish/") != 0) continue;
    if (path.find("ButtonClaim") != std::string::npos) ++claims;
    last = path;
  }
  EXPECT_GE(claims, 2) << "Claim was tried again";
  EXPECT_NE(last.find("ButtonNoThanks"), std::string::npos) << "and the plain reward taken at last";
  EXPECT_GT(run.Session.Game()->PlayerManager->GetTotalCoinCount(), 1000000);
}

TEST(SkilledPlayer, TakesTheDoublePressBeforeALevelWithoutItsGate) {
  BuiltLevel level(R"({
    "pathStepCount": 4,
    "milestones": [{"z": 30, "areas": ["oooo"]}]
  })");
  // The booster button shows from the first level on.
  engine::RemoteConfigStore::Instance().Set("DoublePressActivationLevel", "0");
  struct Restore {
    ~Restore() { engine::RemoteConfigStore::Instance().Remove("DoublePressActivationLevel"); }
  } restore;
  PilotRun run(level, PlayerKind::Skilled, 5);
  ASSERT_TRUE(run.Session.Start());
  // A moment at the menu first, for the advertisements to load.
  for (int frame = 0; frame < 120; ++frame) run.Session.Frame(1.0f / 60.0f);
  for (int frame = 0; frame < 60 * 60 && run.Pilot.Stage() != "run"; ++frame) {
    run.Session.Frame(1.0f / 60.0f);
    run.Pilot.Step(run.Session);
  }
  ASSERT_EQ(run.Pilot.Stage(), "run");
  const std::vector<std::string>& presses = run.Pilot.PressLog();
  ASSERT_GE(presses.size(), 2u);
  EXPECT_NE(presses[presses.size() - 2].find("DoublePressButton"), std::string::npos) << "the booster, then Play";
  EXPECT_EQ(presses.back(), "MainMenu/ButtonPlay");
  ASSERT_NE(run.Runner(), nullptr);
  EXPECT_TRUE(run.Runner()->IsDoublePressActive);
}
