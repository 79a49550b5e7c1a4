// The testers' debug console and its options page, headless: what the page
// shows, what its fields and buttons do, and the console's exception boundary.
#include <gtest/gtest.h>

#include <filesystem>

#include "level/LevelManager.h"
#include "runner/Player.h"
#include "save/PlayerManager.h"
#include "scene/GameSession.h"
#include "services/AnalyticsServices.h"
#include "support/LogCapture.h"
#include "tools/DebugOptions.h"
#include "tools/SceneReload.h"
#include "tools/ToolsGame.h"

namespace {

// Works the debug console as a tester would: options are set or invoked by name through the
// DebugConsole singleton, and the effects are read from the player, the managers, the key-value
// store and the analytics sink. The console outlives scenes and starts only if its remote switch
// is on when a scene starts, while DebugOptions::Current belongs to the running scene. The last
// test leaves the fixture aside and runs a GameSession, to show a requested reload being carried
// out.
class DebugOptionsTest : public ToolsGame {
 protected:
  // The switch has to be set first, because it is during Start that the console either starts or
  // stays down.
  void StartWithConsole() {
    SetRemote("IsTovrinOn", "true");
    Start();
  }
  DebugConsole& Console() { return DebugConsole::Instance(); }
  // Looked up on each call, since the current player belongs to the scene of the latest Start.
  Player* ThePlayer() const { return Gm->PlayerManager->CurrentPlayer; }
};

TEST_F(DebugOptionsTest, TheConsoleNeverStartsWithTheSwitchOffButTheOptionsExist) {
  Start();
  EXPECT_FALSE(Console().IsStarted());
  // Opening the page without a started console is refused with false; it neither throws nor starts
  // the console.
  EXPECT_FALSE(Console().OpenPage());
  EXPECT_FALSE(Console().IsPageOpen());
  ASSERT_NE(DebugOptions::Current, nullptr);
  EXPECT_EQ(DebugOptions::Current->GetScene(), Scene.get());
  // The options can be found even though the console is down, so the switch controls access to the
  // page and not whether the options exist.
  EXPECT_NE(Console().Find("PlayerSpeed"), nullptr);

  // The console stays down until a new scene starts with the switch on, so the old scene is
  // dropped and Start is called again.
  Scene.reset();
  SetRemote("IsTovrinOn", "true");
  Start();
  EXPECT_TRUE(Console().IsStarted());
  EXPECT_TRUE(Console().OpenPage());
}

TEST_F(DebugOptionsTest, ThePageListsThePropertiesAsFieldsAndTheActionsAsButtonsInOrder) {
  StartWithConsole();
  std::vector<std::string> names;
  for (const DebugOption* o : Console().Options()) names.push_back(o->Name);
  const std::vector<std::string> expected = {
      "PlayerSpeed", "SwipeSpeed", "Level", "Add10000Coin", "ResetAllGame", "LogAnalyticsTestEvent", "LogException"};
  // The comparison depends on the order, so an option that is added or moved also needs its place
  // in the expected list.
  EXPECT_EQ(names, expected);
  EXPECT_EQ(Console().Find("PlayerSpeed")->Type, DebugOption::Kind::Float);
  EXPECT_EQ(Console().Find("Level")->Type, DebugOption::Kind::Int);
  EXPECT_EQ(Console().Find("Add10000Coin")->Type, DebugOption::Kind::Action);
  EXPECT_EQ(Console().Find("Level")->Label(), "Level");
  // The name is the key for Find and Invoke and the label is what the page shows; the two may
  // differ, as they do here.
  EXPECT_EQ(Console().Find("Add10000Coin")->Label(), "Add 10000 coins");
}

TEST_F(DebugOptionsTest, OpeningThePageShowsThePlayersCurrentSpeedsAndLevel) {
  StartWithConsole();
  // Written straight to the player, past the console, so the page can show these values only by
  // reading them when it opens.
  ThePlayer()->Speed = 7.25f;
  ThePlayer()->SwipeSpeed = 0.03f;
  Gm->PlayerManager->SetLevelData(3);
  ASSERT_TRUE(Console().OpenPage());
  EXPECT_EQ(Console().GetFloat("PlayerSpeed"), 7.25f);
  EXPECT_EQ(Console().GetFloat("SwipeSpeed"), 0.03f);
  EXPECT_EQ(Console().GetInt("Level"), 3);

  // While the page stays open it shows its cached values; opened again it
  // shows the game's values of that moment.
  ThePlayer()->Speed = 9.0f;
  Gm->PlayerManager->SetLevelData(4);
  EXPECT_EQ(Console().GetFloat("PlayerSpeed"), 7.25f);
  Console().ClosePage();
  ASSERT_TRUE(Console().OpenPage());
  EXPECT_EQ(Console().GetFloat("PlayerSpeed"), 9.0f);
  EXPECT_EQ(Console().GetInt("Level"), 4);
}

TEST_F(DebugOptionsTest, EditedSpeedsGoToThePlayerWithinTheirRange) {
  StartWithConsole();
  ASSERT_TRUE(Console().SetFloat("PlayerSpeed", 8.5f));
  EXPECT_EQ(ThePlayer()->Speed, 8.5f);
  ASSERT_TRUE(Console().SetFloat("SwipeSpeed", 0.05f));
  EXPECT_EQ(ThePlayer()->SwipeSpeed, 0.05f);
  EXPECT_EQ(Console().GetFloat("SwipeSpeed"), 0.05f);
  // A value below the range is not refused: -3 is raised to 0, and SetFloat still returns true.
  ASSERT_TRUE(Console().SetFloat("PlayerSpeed", -3.0f));
  EXPECT_EQ(ThePlayer()->Speed, 0.0f);
  // Comparisons with NaN are false, so a plain range limit could let it through. It is refused
  // outright, as are a field of another type and an unknown name.
  EXPECT_FALSE(Console().SetFloat("PlayerSpeed", NAN));
  EXPECT_FALSE(Console().SetFloat("Level", 2.0f));  // not a float field
  EXPECT_FALSE(Console().SetFloat("NoSuchOption", 1.0f));
}

TEST_F(DebugOptionsTest, PropertyChangesAreAnnouncedInBothForms) {
  StartWithConsole();
  // Declared before the subscriptions because the callbacks write into them by reference. Locals
  // are destroyed in reverse order, so the subscriptions go first.
  std::vector<std::string> plain, standard;
  auto a = DebugOptions::Current->PropertyChanged.Subscribe(
      [&](DebugOptions&, const std::string& name) { plain.push_back(name); });
  auto b = DebugOptions::Current->StandardPropertyChanged.Subscribe(
      [&](DebugOptions&, const PropertyChangedEventArgs& e) { standard.push_back(e.PropertyName); });
  Console().SetFloat("PlayerSpeed", 5.0f);
  Console().SetInt("Level", 2);
  // Each edit is announced once per event, under the option's name and in the order of the edits.
  EXPECT_EQ(plain, (std::vector<std::string>{"PlayerSpeed", "Level"}));
  EXPECT_EQ(standard, plain);
}

TEST_F(DebugOptionsTest, SettingTheLevelTo25SavesItAndReturnsToTheMainMenuWithItsLevelActive) {
  StartWithConsole();
  Gm->StartGame();
  Run(1.0f);
  // Makes sure a run is on screen; otherwise the return to the main menu checked below would prove
  // nothing.
  ASSERT_TRUE(Shown(Panels::Hud));

  ASSERT_TRUE(Console().SetInt("Level", 25));
  // One frame is enough here. The creative panel's level button, by contrast, first lets the
  // running level end over a few seconds.
  Run(FRAME);
  EXPECT_EQ(Gm->PlayerManager->GetLevelNumber(), 25);
  // The stored text is read as well as the manager, so a level changed only in memory would fail.
  EXPECT_NE(engine::KeyValueStore::Instance().GetString("PlayerData").find("\"LevelNumber\":25"), std::string::npos);
  EXPECT_EQ(Gm->LevelManager->CurrentLevelNumber, 25);
  ASSERT_NE(Gm->LevelManager->GetActivatedLevel(), nullptr);
  EXPECT_EQ(Gm->LevelManager->GetLevelIndex(Gm->LevelManager->GetActivatedLevel()),
            Gm->LevelManager->GetCurrentLevel());
  EXPECT_TRUE(Shown(Panels::MainMenu));
  EXPECT_FALSE(Shown(Panels::Hud));
  EXPECT_EQ(Console().GetInt("Level"), 25);
}

TEST_F(DebugOptionsTest, ALevelBelowOneBecomesLevelOne) {
  StartWithConsole();
  Gm->PlayerManager->SetLevelData(6);
  // The page's range keeps it at 1; a direct write is held at 1 as well.
  ASSERT_TRUE(Console().SetInt("Level", -4));
  EXPECT_EQ(Gm->PlayerManager->GetLevelNumber(), 1);
  // Back to 6, so that the 1 expected below can come only from the next call.
  Gm->PlayerManager->SetLevelData(6);
  // Goes past the console and its range, straight to the setter, which has to hold the lower limit
  // by itself.
  DebugOptions::Current->SetLevel(0);
  EXPECT_EQ(Gm->PlayerManager->GetLevelNumber(), 1);
}

TEST_F(DebugOptionsTest, TheButtonsAddCoinsAndSendTheTestEvent) {
  StartWithConsole();
  const int before = Gm->PlayerManager->GetTotalCoinCount();
  ASSERT_TRUE(Console().Invoke("Add10000Coin"));
  EXPECT_EQ(Gm->PlayerManager->GetTotalCoinCount(), before + 10000);

  ASSERT_TRUE(Console().Invoke("LogAnalyticsTestEvent"));
  const engine::AnalyticsEvent* e = engine::AnalyticsSink::Instance().Last(DebugOptions::TEST_EVENT);
  // Last returns a pointer that is null when no such event was recorded, so the test must stop
  // here before reading through it.
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Service, AnalyticsServices::FIREBASE);
  EXPECT_TRUE(e->Params.empty());
}

// Invoke is the boundary. What an option throws ends there as a false return, one more failure,
// one logged error and one analytics event that carries the message and the option's name.
TEST_F(DebugOptionsTest, TheTestExceptionIsCaughtAtTheConsoleAndRecordedLikeACrashReport) {
  StartWithConsole();
  LogCapture log;
  // The console is one object for the whole process, so the test counts on from the present number
  // instead of expecting 0.
  const int failures = Console().FailureCount();
  EXPECT_FALSE(Console().Invoke("LogException"));
  EXPECT_EQ(Console().FailureCount(), failures + 1);
  EXPECT_EQ(Console().LastFailure(), DebugOptions::TEST_EXCEPTION_MESSAGE);
  const auto errors = log.Errors();
  // Exactly one error, and an ASSERT because the next line reads the first element.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("LogException threw: test exception please ignore"), std::string::npos) << errors[0];
  const engine::AnalyticsEvent* e = engine::AnalyticsSink::Instance().Last(DebugConsole::EXCEPTION_EVENT);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Service, AnalyticsServices::FIREBASE);
  ASSERT_NE(e->Param("message"), nullptr);
  EXPECT_EQ(e->Param("message")->AsText(), DebugOptions::TEST_EXCEPTION_MESSAGE);
  ASSERT_NE(e->Param("option"), nullptr);
  EXPECT_EQ(e->Param("option")->AsText(), "LogException");

  // The game goes on.
  Gm->StartGame();
  Run(0.5f);
  EXPECT_TRUE(ThePlayer()->CanMoveForward);
}

TEST_F(DebugOptionsTest, ResetAllGameWipesTheStoreAndAsksForTheSceneAgain) {
  StartWithConsole();
  Gm->PlayerManager->CoinCountUpdated(500);
  // This key is no part of the player's record; its loss shows that the whole store is wiped and
  // not just the progress.
  engine::KeyValueStore::Instance().SetInt("SoundState", 0);
  ASSERT_TRUE(Console().Invoke("ResetAllGame"));
  // Unlike after the creative panel's reset, no fresh record is written here, so the key is really
  // absent at this point.
  EXPECT_FALSE(engine::KeyValueStore::Instance().HasKey("PlayerData"));
  EXPECT_FALSE(engine::KeyValueStore::Instance().HasKey("SoundState"));
  EXPECT_TRUE(SceneReload::IsRequested(*Scene));
}

// The reset as the app runs it: the session loads the game scene again and the
// player starts over.
TEST(DebugOptionsSession, ResetAllGameStartsTheGameOverInAFreshScene) {
  namespace fs = std::filesystem;
  // The process id keeps test processes that run side by side apart. Ids are reused, so a folder
  // left under the same name is removed before the new one is made.
  const fs::path dir = fs::temp_directory_path() / ("cashpress-tools-session-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // The session keeps its progress in this store, so it is opened before the session starts.
  ASSERT_TRUE(engine::KeyValueStore::Instance().Open((dir / "prefs.sqlite3").string()));
  {
    GameSession::Options o;
    o.AssetsDir = CASHPRESS_SOURCE_ASSETS;
    o.ShowLoadingScene = false;
    GameSession session(o);
    ASSERT_TRUE(session.Start());
    session.Frame(1.0f / 60.0f);
    GameManager* before = session.Game();
    ASSERT_NE(before, nullptr);
    before->PlayerManager->CoinCountUpdated(700);
    before->PlayerManager->SetLevelData(9);

    DebugOptions::Current->ResetAllGame();
    // ResetAllGame only leaves a request and the session's next frame carries it out. The old game
    // manager may be gone after this frame, so "before" is not used again.
    session.Frame(1.0f / 60.0f);
    GameManager* after = session.Game();
    ASSERT_NE(after, nullptr);
    EXPECT_NE(session.ActiveScene(), nullptr);
    EXPECT_EQ(DebugOptions::Current->GetScene(), session.ActiveScene());
    EXPECT_EQ(after->PlayerManager->GetTotalCoinCount(), 0);
    EXPECT_EQ(after->PlayerManager->GetLevelNumber(), 1);
    // The request must be used up by the reload; one still pending would load the scene again on
    // the next frame.
    EXPECT_FALSE(SceneReload::IsRequested(*session.ActiveScene()));
    for (int i = 0; i < 30; ++i) session.Frame(1.0f / 60.0f);
    EXPECT_EQ(session.Game(), after);  // once, not every frame
  }
  // The inner block has already destroyed the session, so nothing of it can use the store once it
  // is closed or the folder once it is deleted.
  engine::KeyValueStore::Instance().Close();
  fs::remove_all(dir);
}

}  // namespace
