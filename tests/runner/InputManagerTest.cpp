/*
 * Sends pointer events through a real UI event system and checks what the InputManager makes of
 * them: swipes, touch events and sideways steering of the player. InputRig puts a full-screen
 * PointerArea on a canvas, which passes presses and releases on to the manager, while a held
 * finger's movement is picked up when the scene ticks. A test therefore moves the finger first and
 * calls Frame before it reads a drag or the player's position. Game-wide events from the
 * GameManager switch Interactable, which gates touch starts but not swipes or steering.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/GameOptions.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/IPointerDownHandler.h"
#include "platform/ui/IPointerUpHandler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIEventSystem.h"
#include "runner/InputManager.h"
#include "runner/Player.h"
#include "runner/PlayerSwipeController.h"
#include "save/PlayerManager.h"

namespace {

constexpr float DT = 1.0f / 60.0f;
// Converts between the two units in use: swipe distances and pointer locations are in viewport
// units from 0 to 1, touch events and drags in pixels.
const glm::vec2 SCREEN{1080.0f, 1920.0f};

// A full-screen pointer area as the panels have one: forwards pointer-down and
// pointer-up to the input manager. The HUD forwards a pointer-down only while
// gameplay touches are accepted.
class PointerArea : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  InputManager* Input = nullptr;
  bool DownOnlyWhenInteractable = false;
  void OnPointerDown(const engine::PointerEventData& e) override {
    // Only the press is gated. The release is forwarded regardless, so TouchEnd may arrive for a
    // press that the manager never saw.
    if (!DownOnlyWhenInteractable || Input->Interactable) Input->Touched(e);
  }
  void OnPointerUp(const engine::PointerEventData& e) override { Input->TouchEnd(e); }
};

// Scene has to stay declared before Ui: members are initialized in declaration order, and Ui is a
// reference to a system that the scene owns.
struct InputRig {
  engine::Scene Scene{"scnGame"};
  engine::UIEventSystem& Ui;
  GameManager* Gm = nullptr;
  GameOptions* Options = nullptr;
  InputManager* Input = nullptr;
  Player* Runner = nullptr;
  PointerArea* Area = nullptr;

  explicit InputRig(GameMechanics mechanic = GameMechanics::Swipe, bool useCountdown = false)
      : Ui(Scene.GetSystem<engine::UIEventSystem>()) {
    engine::Node* root = Scene.CreateNode("GameManager");
    Gm = root->AddComponent<GameManager>();
    Options = Scene.CreateNode("GameOptions", root)->AddComponent<GameOptions>();
    Options->GameMechanic = mechanic;
    Options->UseCountdown = useCountdown;
    Input = Scene.CreateNode("InputManager", root)->AddComponent<InputManager>();
    auto* players = Scene.CreateNode("PlayerManager", root)->AddComponent<PlayerManager>();
    Runner = Scene.CreateNode("Player")->AddComponent<Player>();
    // Steering has no effect on a player that may not move sideways, so the rig turns it on and
    // the tests that need it off clear it.
    Runner->CanMoveHorizontal = true;
    players->CurrentPlayer = Runner;
    // The GameManager's pointers are filled in by hand before Initialize, so the input manager can
    // reach the options and the player through it.
    Gm->GameOptions = Options;
    Gm->InputManager = Input;
    Gm->PlayerManager = players;
    Input->Initialize(Gm);

    Ui.SetScreenSize(SCREEN);
    engine::Node* canvas = Scene.CreateNode("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::Node* area = Scene.CreateNode("PointerArea", canvas);
    // Fills the canvas, so a press anywhere on the screen lands on the area.
    area->AddComponent<engine::RectTransform>()->Stretch();
    area->AddComponent<engine::Image>();
    Area = area->AddComponent<PointerArea>();
    Area->Input = Input;
  }

  // Pointer positions in viewport units, as a finger would give them.
  void Down(glm::vec2 viewport, int id = 0) { Ui.PointerDown(id, viewport * SCREEN); }
  void Move(glm::vec2 viewport, int id = 0) { Ui.PointerMove(id, viewport * SCREEN); }
  void Up(glm::vec2 viewport, int id = 0) { Ui.PointerUp(id, viewport * SCREEN); }
  void DownPx(glm::vec2 px, int id = 0) { Ui.PointerDown(id, px); }
  void MovePx(glm::vec2 px, int id = 0) { Ui.PointerMove(id, px); }
  void UpPx(glm::vec2 px, int id = 0) { Ui.PointerUp(id, px); }
  void Frame() { Scene.Tick(DT); }
  float X() const { return Runner->GetNode()->Position().x; }
};

}  // namespace

TEST(InputManager, SwipeNeedsTheSwipeMechanicAndATravelOfAtLeastTheThreshold) {
  struct Case {
    GameMechanics Mechanic;
    glm::vec2 From, To;  // viewport
    float Threshold;
    bool Swiped;
  };
  // The exact-threshold row is tight: 0.4f - 0.3f comes out just under 0.1f in float arithmetic,
  // so a strict comparison would miss the swipe. The row with 0.39 travels 0.09 and has to stay
  // below.
  const Case cases[] = {
      {GameMechanics::Swipe, {0.3f, 0.5f}, {0.4f, 0.5f}, 0.1f, true},   // exactly the threshold
      {GameMechanics::Swipe, {0.7f, 0.2f}, {0.7f, 0.3f}, 0.1f, true},   // upwards
      {GameMechanics::Swipe, {0.3f, 0.5f}, {0.4f, 0.5f}, 0.05f, true},  // below the threshold
      {GameMechanics::Swipe, {0.3f, 0.5f}, {0.39f, 0.5f}, 0.1f, false},
      {GameMechanics::Swipe, {0.3f, 0.5f}, {0.3f, 0.5f}, 0.1f, false},  // a tap
      {GameMechanics::Tap, {0.3f, 0.5f}, {0.8f, 0.5f}, 0.1f, false},
      {GameMechanics::TapOnTime, {0.3f, 0.5f}, {0.8f, 0.5f}, 0.1f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(ToString(c.Mechanic)) + " threshold " + std::to_string(c.Threshold) + " to x " +
                 std::to_string(c.To.x));
    InputRig rig(c.Mechanic);
    rig.Input->MinimumSwipeDistanceInViewportPoint = c.Threshold;
    rig.Input->Interactable = false;  // swipes do not care
    int swipes = 0;
    auto sub = rig.Input->OnSwiped.Subscribe([&] { ++swipes; });
    rig.Down(c.From);
    rig.Frame();
    // Move and release come in the same frame, so the swipe must be judged from the release
    // position and not from a drag seen in a tick.
    rig.Move(c.To);
    rig.Up(c.To);
    rig.Frame();
    EXPECT_EQ(swipes, c.Swiped ? 1 : 0);
    // Both locations are recorded in viewport units whatever the mechanic, even for a tap or a
    // gesture that doesn't count as a swipe.
    EXPECT_NEAR(glm::distance(rig.Input->PointerDownLocation(), c.From), 0.0f, 1e-6f);
    EXPECT_NEAR(glm::distance(rig.Input->PointerUpLocation(), c.To), 0.0f, 1e-6f);
  }
}

TEST(InputManager, TouchStartOnlyWithTheTapMechanicWhileInteractable) {
  struct Case {
    GameMechanics Mechanic;
    bool Interactable;
    int Starts;
  };
  const Case cases[] = {{GameMechanics::Tap, true, 1},
                        {GameMechanics::Tap, false, 0},
                        {GameMechanics::Swipe, true, 0},
                        {GameMechanics::TapOnTime, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(ToString(c.Mechanic)) + (c.Interactable ? " interactable" : " not interactable"));
    InputRig rig(c.Mechanic);
    rig.Input->Interactable = c.Interactable;
    std::vector<glm::vec3> starts;
    auto sub = rig.Input->OnTouchStart.Subscribe([&](glm::vec3 p) { starts.push_back(p); });
    rig.DownPx({200.0f, 300.0f});
    rig.Frame();
    // An ASSERT, because the position check below reads the first element.
    ASSERT_EQ(static_cast<int>(starts.size()), c.Starts);
    if (c.Starts) {
      // The event carries screen pixels with z at zero, unlike the viewport units of
      // PointerDownLocation.
      EXPECT_EQ(starts[0], glm::vec3(200.0f, 300.0f, 0.0f));
    }
    // The touch is held whatever the mechanic: steering does not depend on it.
    EXPECT_TRUE(rig.Input->HasAnyTouch());
  }
}

TEST(InputManager, AHeldTouchSteersThePlayerByTheFrameDragEvenWithoutATouchStart) {
  // With the Swipe mechanic OnTouchStart stays silent, which shows that steering needs only the
  // held touch.
  InputRig rig(GameMechanics::Swipe);
  rig.Input->Interactable = true;
  int starts = 0;
  auto sub = rig.Input->OnTouchStart.Subscribe([&](glm::vec3) { ++starts; });
  rig.DownPx({500.0f, 400.0f});
  rig.Frame();
  // The press frame sets the starting point of the drag and moves nothing.
  EXPECT_FLOAT_EQ(rig.X(), 0.0f);
  rig.MovePx({550.0f, 420.0f});
  rig.Frame();
  EXPECT_EQ(rig.Input->DeltaPos(), glm::vec3(50.0f, 20.0f, 0.0f));
  // The drag is worth 0.02 units per pixel, so 50 pixels move the player by 1.0.
  EXPECT_NEAR(rig.X(), 50.0f * 0.02f, 1e-5f);
  rig.MovePx({530.0f, 420.0f});
  rig.Frame();
  // Drags add up frame by frame: 1.0 for the first 50 pixels, then -20 * 0.02 = -0.4, which leaves
  // 0.6.
  EXPECT_NEAR(rig.X(), 30.0f * 0.02f, 1e-5f);
  EXPECT_EQ(starts, 0);

  // After the pointer-up the finger is no longer followed.
  std::vector<glm::vec3> ends;
  auto endSub = rig.Input->OnTouchEnd.Subscribe([&](glm::vec3 p) { ends.push_back(p); });
  rig.UpPx({530.0f, 420.0f});
  rig.Frame();
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0], glm::vec3(530.0f, 420.0f, 0.0f));
  EXPECT_FALSE(rig.Input->HasAnyTouch());
  EXPECT_NEAR(rig.X(), 30.0f * 0.02f, 1e-5f);
}

TEST(InputManager, AFingerThatDoesNotMoveGivesADeltaOfZeroEachFrame) {
  InputRig rig(GameMechanics::Tap);
  rig.Input->Interactable = true;
  std::vector<glm::vec3> moves;
  auto sub = rig.Input->OnTouchMove.Subscribe([&](glm::vec3 p) { moves.push_back(p); });
  rig.DownPx({300.0f, 300.0f});
  for (int i = 0; i < 5; ++i) {
    rig.Frame();
    EXPECT_EQ(rig.Input->DeltaPos(), glm::vec3(0.0f));
  }
  // OnTouchMove fires on each tick while the finger is held, moved or not, and the press frame
  // counts too: five ticks, five equal positions.
  EXPECT_EQ(moves, std::vector<glm::vec3>(5, glm::vec3(300.0f, 300.0f, 0.0f)));
  EXPECT_FLOAT_EQ(rig.X(), 0.0f);
}

TEST(InputManager, NoSteeringDuringTheCountdownUntilItFinishes) {
  InputRig rig(GameMechanics::Tap, /*useCountdown=*/true);
  rig.Area->DownOnlyWhenInteractable = true;  // the HUD's pointer area
  // With the countdown in use, starting the game leaves Interactable off until CountdownFinished.
  rig.Gm->StartGame();
  EXPECT_FALSE(rig.Input->Interactable);

  rig.DownPx({500.0f, 500.0f});
  rig.Frame();
  rig.MovePx({600.0f, 500.0f});
  rig.Frame();
  // The area held the press back, so no touch is held and the drag of 100 pixels, worth 2 units,
  // goes nowhere.
  EXPECT_FALSE(rig.Input->HasAnyTouch());
  EXPECT_FLOAT_EQ(rig.X(), 0.0f);
  // This release is forwarded although its press wasn't. It must leave the manager able to accept
  // the next press.
  rig.UpPx({600.0f, 500.0f});
  rig.Frame();

  rig.Gm->CountdownFinished();
  EXPECT_TRUE(rig.Input->Interactable);
  rig.DownPx({500.0f, 500.0f});
  rig.Frame();
  rig.MovePx({600.0f, 500.0f});
  rig.Frame();
  EXPECT_NEAR(rig.X(), 100.0f * 0.02f, 1e-5f);
}

TEST(InputManager, SteeringIsClampedByThePlayerAndIgnoredWhenItMayNotMoveSideways) {
  InputRig rig;
  rig.DownPx({0.0f, 100.0f});
  rig.Frame();
  rig.MovePx({1000.0f, 100.0f});  // 20 units at 0.02 per pixel
  rig.Frame();
  // The player limits its own position, so the 20 units end at Boundary.
  EXPECT_FLOAT_EQ(rig.X(), rig.Runner->Boundary);
  rig.Runner->CanMoveHorizontal = false;
  // A drag of -900 pixels would move the player 18 units back if it were still allowed to move
  // sideways.
  rig.MovePx({100.0f, 100.0f});
  rig.Frame();
  EXPECT_FLOAT_EQ(rig.X(), rig.Runner->Boundary);
}

TEST(InputManager, DuringTheMiniGameTheDragAlsoGoesToTheMoneyGunHook) {
  InputRig rig;
  std::vector<glm::vec3> drags;
  auto sub = rig.Input->OnMiniGameDrag.Subscribe([&](glm::vec3 d) { drags.push_back(d); });
  rig.DownPx({400.0f, 400.0f});
  rig.Frame();
  rig.MovePx({410.0f, 400.0f});
  rig.Frame();
  // The hook stays quiet for the first drag of 10 pixels because MiniGameActive is still off.
  EXPECT_TRUE(drags.empty());
  rig.Runner->MiniGameActive = true;
  rig.MovePx({425.0f, 405.0f});
  rig.Frame();
  // Receives the frame's raw drag in pixels, not scaled by 0.02: 425 - 410 = 15 and 405 - 400 = 5.
  // The earlier drag isn't delivered late.
  EXPECT_EQ(drags, std::vector<glm::vec3>{glm::vec3(15.0f, 5.0f, 0.0f)});
}

TEST(InputManager, ASecondFingerNeitherTakesOverNorEndsTheHeldTouch) {
  InputRig rig(GameMechanics::Tap);
  rig.Input->Interactable = true;
  int starts = 0, ends = 0;
  auto s1 = rig.Input->OnTouchStart.Subscribe([&](glm::vec3) { ++starts; });
  auto s2 = rig.Input->OnTouchEnd.Subscribe([&](glm::vec3) { ++ends; });
  // The manager follows one pointer id at a time. Finger 1 is pressed first and keeps the touch
  // until its own release.
  rig.DownPx({400.0f, 400.0f}, 1);
  rig.Frame();
  rig.DownPx({900.0f, 900.0f}, 2);
  rig.Frame();
  rig.MovePx({900.0f, 900.0f}, 2);
  rig.MovePx({950.0f, 900.0f}, 2);
  // Finger 2 goes through a full press, drag and release, yet none of it may start, steer or end
  // anything.
  rig.UpPx({950.0f, 900.0f}, 2);
  rig.Frame();
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(ends, 0);
  EXPECT_TRUE(rig.Input->HasAnyTouch());
  EXPECT_FLOAT_EQ(rig.X(), 0.0f);  // the first finger has not moved
  rig.MovePx({420.0f, 400.0f}, 1);
  rig.Frame();
  // Only the 20 pixels of finger 1 count, so the held touch kept its own last position throughout.
  EXPECT_NEAR(rig.X(), 20.0f * 0.02f, 1e-5f);
}

TEST(InputManager, ATouchWhoseReleaseWasLostIsReplacedByTheNextPointerDown) {
  InputRig rig(GameMechanics::Tap);
  rig.Input->Interactable = true;
  rig.DownPx({400.0f, 400.0f}, 1);
  rig.Frame();
  // The panel goes away under the finger: its pointer-up never reaches us.
  rig.Area->GetNode()->SetActive(false);
  rig.UpPx({400.0f, 400.0f}, 1);
  rig.Frame();
  // The manager still believes in finger 1, since a touch ends only through a release that reaches
  // it.
  EXPECT_TRUE(rig.Input->HasAnyTouch());
  rig.Area->GetNode()->SetActive(true);
  int starts = 0;
  auto sub = rig.Input->OnTouchStart.Subscribe([&](glm::vec3) { ++starts; });
  // A different id is accepted here, unlike in the previous test, because finger 1 is no longer
  // down in the event system.
  rig.DownPx({100.0f, 100.0f}, 2);
  rig.Frame();
  EXPECT_EQ(starts, 1);
  rig.MovePx({130.0f, 100.0f}, 2);
  rig.Frame();
  // Only 130 - 100 = 30 pixels count. The jump from the lost finger at 400 to the new one at 100
  // must not be taken for a drag, which would be worth -6 units.
  EXPECT_NEAR(rig.X(), 30.0f * 0.02f, 1e-5f);
}

TEST(InputManager, InteractableFollowsTheGameWideEvents) {
  struct Case {
    const char* Event;
    bool UseCountdown;
    bool Before;
    bool After;
  };
  // Where an event should change the flag, Before holds the opposite of After, so an event that
  // did nothing would fail. The rows with equal values check that the event leaves the flag alone:
  // a start with countdown keeps it off, and completing the level or entering the mini game keeps
  // it on.
  const Case cases[] = {
      {"OnStartGame", false, false, true},        {"OnStartGame", true, false, false},
      {"OnCountdownFinished", true, false, true}, {"OnRestartGame", false, false, true},
      {"OnResumeGame", false, false, true},       {"OnResetToMainMenu", false, true, false},
      {"OnLevelCompleted", false, true, true},    {"OnMiniGameStarted", false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Event) + (c.UseCountdown ? " with countdown" : ""));
    InputRig rig(GameMechanics::Swipe, c.UseCountdown);
    // Set after construction, so the row's value replaces whatever Initialize left there.
    rig.Input->Interactable = c.Before;
    const std::string e = c.Event;
    // The names are matched by hand, so a new row needs its own line here or no event is fired for
    // it.
    if (e == "OnStartGame") rig.Gm->StartGame();
    if (e == "OnCountdownFinished") rig.Gm->CountdownFinished();
    if (e == "OnRestartGame") rig.Gm->RestartGame();
    if (e == "OnResumeGame") rig.Gm->ResumeGame();
    if (e == "OnResetToMainMenu") rig.Gm->ResetToMainMenu();
    if (e == "OnLevelCompleted") rig.Gm->LevelCompleted();
    if (e == "OnMiniGameStarted") rig.Gm->MiniGameStarted();
    EXPECT_EQ(rig.Input->Interactable, c.After);
  }
}

TEST(InputManager, DestroyingItRemovesItsHandlersFromTheGameManager) {
  InputRig rig;
  // The input manager is the only subscriber in this rig, so a count of zero afterwards means that
  // its handler has gone.
  ASSERT_EQ(rig.Gm->OnStartGame.SubscriberCount(), 1u);
  // The area keeps a plain pointer, which would dangle once the input manager's node is destroyed.
  rig.Area->Input = nullptr;
  rig.Scene.Destroy(rig.Input->GetNode());
  rig.Scene.FlushDestroyed();
  EXPECT_EQ(rig.Gm->OnStartGame.SubscriberCount(), 0u);
  EXPECT_EQ(rig.Gm->OnCountdownFinished.SubscriberCount(), 0u);
  EXPECT_EQ(rig.Gm->OnRestartGame.SubscriberCount(), 0u);
  EXPECT_EQ(rig.Gm->OnResumeGame.SubscriberCount(), 0u);
  EXPECT_EQ(rig.Gm->OnResetToMainMenu.SubscriberCount(), 0u);
  rig.Gm->StartGame();  // nobody left to call
}

TEST(PlayerSwipeController, MovesThePlayerByTheTouchMovesWhileEnabled) {
  InputRig rig(GameMechanics::Tap);
  rig.Input->Interactable = true;
  // Turns off the input manager's own steering, which would otherwise add 0.02 per pixel to the
  // movement measured here.
  rig.Runner->CanMoveHorizontal = false;  // only the controller moves it
  auto* controller = rig.Scene.CreateNode("SwipeController")->AddComponent<PlayerSwipeController>();
  controller->SwipeSpeed = 3.0f;
  // No player was assigned to the controller; it found the current one by itself.
  EXPECT_EQ(controller->GetPlayer(), rig.Runner);

  rig.DownPx({400.0f, 400.0f});
  rig.Frame();  // touch start at 400, then a move at 400: no change
  EXPECT_FLOAT_EQ(rig.X(), 0.0f);
  rig.MovePx({460.0f, 400.0f});
  rig.Frame();
  // Movement is pixels * frame time * speed: 60 * 1/60 * 3 = 3 units.
  EXPECT_NEAR(rig.X(), 60.0f * DT * 3.0f, 1e-5f);

  controller->SetEnabled(false);
  // Disabling drops both subscriptions at once, without waiting for a tick.
  EXPECT_EQ(rig.Input->OnTouchMove.SubscriberCount(), 0u);
  EXPECT_EQ(rig.Input->OnTouchStart.SubscriberCount(), 0u);
  rig.MovePx({560.0f, 400.0f});
  rig.Frame();
  // With the controller still listening, the extra 100 pixels would have added 5 units.
  EXPECT_NEAR(rig.X(), 60.0f * DT * 3.0f, 1e-5f);
}
