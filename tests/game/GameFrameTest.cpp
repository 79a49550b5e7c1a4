/*
 * Checks how the game starts up, pauses, raises its events and chooses its mechanic, and how a
 * behaviour finds its cached parts. The GameManager tests build the full game scene, and just the
 * start-up test calls Awake on it. The GameOptions tests use a small hand-made tree instead, where
 * probe classes count the calls they receive. Each case there gets a new tree, so the counts start
 * at zero.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/GameOptions.h"
#include "minigame/CountdownController.h"
#include "minigame/GameMechanic.h"
#include "platform/core/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichText.h"
#include "platform/ui/UIEventSystem.h"
#include "scene/GameScene.h"
#include "services/FirebaseManager.h"

namespace {

// Keeps the order of the list, so a mismatch in the start-up order is reported by node name.
std::vector<std::string> Names(const std::vector<CustomBehaviour*>& list) {
  std::vector<std::string> out;
  for (auto* c : list) out.push_back(c->GetNode()->Name());
  return out;
}

// Gm points into Scene, so it may be used just as long as this object lives.
struct Built {
  engine::Scene Scene{"scnGame"};
  GameManager* Gm = nullptr;
  explicit Built(SceneSettings settings = {}) { Gm = GameScene::Build(Scene, settings); }
};

}  // namespace

TEST(GameManager, InitialisesTheManagersInTheStartupOrder) {
  Built b;
  b.Gm->Awake();
  // The whole list is compared, so adding, removing or moving a manager in the start-up order
  // means changing this list too.
  const std::vector<std::string> expected = {
      "RemoteConfigManager", "AdsManager",   "CustomEventManager", "GameOptions",        "JsonConverter",
      "InputManager",        "SoundManager", "PoolManager",        "IncrementalManager", "PlayerManager",
      "PathManager",         "LevelManager", "VibrationsManager",  "RewardManager",      "CameraManager",
      "BoosterManager",      "UIManager",    "Confetti",           "DebuggingManager",   "FacebookEventManager"};
  EXPECT_EQ(Names(b.Gm->StartupOrder()), expected);
  for (auto* m : b.Gm->StartupOrder()) {
    EXPECT_TRUE(m->IsInitialized());
    EXPECT_EQ(m->GetGameManager(), b.Gm);
  }
  EXPECT_EQ(b.Scene.GetTime().TargetFrameRate, 60);
  EXPECT_EQ(b.Scene.GetTime().SleepTimeout, engine::Time::SLEEP_NEVER);
  EXPECT_NE(b.Scene.Find("EventSystem"), nullptr);
  ASSERT_NE(b.Scene.FindSystem<engine::UIEventSystem>(), nullptr);
  EXPECT_EQ(b.Scene.FindSystem<engine::UIEventSystem>()->DragThreshold, 10.0f);
  // Checked on its own because it is not in the start-up list above.
  ASSERT_NE(b.Gm->FirebaseManager, nullptr);
  EXPECT_TRUE(b.Gm->FirebaseManager->IsInitialized());
}

TEST(GameManager, PauseTwiceThenUnpauseRestoresTheSpeedFromBeforeTheFirstPause) {
  Built b;
  engine::Time& t = b.Scene.GetTime();
  // A speed other than 1 shows that the old value is restored, not a default.
  t.TimeScale = 1.5f;
  b.Gm->PauseGame();
  // By now the speed is 0. If the second pause saved it, unpausing would leave the game frozen.
  b.Gm->PauseGame();
  EXPECT_EQ(t.TimeScale, 0.0f);
  b.Gm->UnpauseGame();
  EXPECT_EQ(t.TimeScale, 1.5f);
}

TEST(GameManager, UnpauseWithoutAPauseRestoresARunningSpeed) {
  Built b;
  // The speed is zeroed without PauseGame, so no pause has saved a speed to go back to; the test
  // asks just for a value above zero.
  b.Scene.GetTime().TimeScale = 0.0f;
  b.Gm->UnpauseGame();
  EXPECT_GT(b.Scene.GetTime().TimeScale, 0.0f);
}

TEST(GameManager, RaisingWithoutSubscribersDoesNothingAndHandlersRunInOrder) {
  Built b;
  b.Gm->TargetPressed(2.5f);  // no subscriber
  std::string log;
  auto s1 = b.Gm->OnLevelCompleted.Subscribe([&] { log += "1"; });
  auto s2 = b.Gm->OnLevelCompleted.Subscribe([&] { log += "2"; });
  b.Gm->LevelCompleted();
  EXPECT_EQ(log, "12");
}

namespace {
// The using line keeps the base's other Initialize overloads visible, which the override would
// otherwise hide. Initialize still runs the base, while Deactivate just counts.
struct ProbeMechanic : GameMechanic {
  using GameMechanic::Initialize;
  int Initialised = 0, Deactivated = 0;
  void Initialize(GameOptions* o) override {
    GameMechanic::Initialize(o);
    ++Initialised;
  }
  void Deactivate() override { ++Deactivated; }
};
struct ProbeCountdown : CountdownController {
  int Initialised = 0;
  void Initialize(GameManager* gm) override {
    CountdownController::Initialize(gm);
    ++Initialised;
  }
};

struct OptionsFixture {
  engine::Scene Scene;
  GameManager* Gm;
  GameOptions* Options;
  ProbeMechanic* M[3];
  ProbeCountdown* Countdown;
  OptionsFixture() {
    engine::Node* n = Scene.CreateNode("GameManager");
    Gm = n->AddComponent<GameManager>();
    Options = Scene.CreateNode("GameOptions", n)->AddComponent<GameOptions>();
    for (auto*& m : M) {
      m = Scene.CreateNode("Mechanic", Options->GetNode())->AddComponent<ProbeMechanic>();
      // The position in this list decides which mechanic is chosen: Swipe takes 0, Tap 1 and
      // TapOnTime 2.
      Options->Mechanics.push_back(m);
    }
    Countdown = Scene.CreateNode("Countdown", n)->AddComponent<ProbeCountdown>();
    Options->CountdownController = Countdown;
  }
};
}  // namespace

TEST(GameOptions, SelectsTheChosenMechanicAfterDeactivatingAll) {
  struct Case {
    GameMechanics Mechanic;
    // -1 equals no index in the loop, so for Other the three mechanics must stay uninitialised.
    int InitialisedIndex;  // -1: none
  };
  for (const Case& c : {Case{GameMechanics::Swipe, 0}, Case{GameMechanics::Tap, 1}, Case{GameMechanics::TapOnTime, 2},
                        Case{GameMechanics::Other, -1}}) {
    OptionsFixture f;
    f.Options->GameMechanic = c.Mechanic;
    f.Options->Initialize(f.Gm);
    for (int i = 0; i < 3; ++i) {
      // The chosen mechanic is deactivated once as well, not just the other two.
      EXPECT_EQ(f.M[i]->Deactivated, 1);
      EXPECT_EQ(f.M[i]->Initialised, i == c.InitialisedIndex ? 1 : 0) << static_cast<int>(c.Mechanic);
    }
    EXPECT_EQ(f.Options->CanUseTap(), c.Mechanic == GameMechanics::Tap);
  }
}

TEST(GameOptions, TheCountdownIsInitialisedOnlyWhenUsed) {
  for (bool use : {false, true}) {
    OptionsFixture f;
    f.Options->UseCountdown = use;
    f.Options->Initialize(f.Gm);
    EXPECT_EQ(f.Countdown->Initialised, use ? 1 : 0);
  }
}

TEST(CustomBehaviour, CachedPartsComeFromTheOwnNodeOrTheFirstChild) {
  engine::Scene s;
  engine::Node* n = s.CreateNode("n");
  auto* self = n->AddComponent<CustomBehaviour>();
  // A failed search must not be remembered, or the label added next would not be found.
  EXPECT_EQ(self->GetRichText(), nullptr);  // nothing there yet
  auto* label = n->AddComponent<engine::RichText>();
  EXPECT_EQ(self->GetRichText(), label);
  engine::Node* child = s.CreateNode("child", n);
  auto* image = child->AddComponent<engine::Image>();
  EXPECT_EQ(self->GetImage(), nullptr);  // own node only
  EXPECT_EQ(self->GetImageInChildren(), image);
  child->AddComponent<engine::Image>();
  EXPECT_EQ(self->GetImageInChildren(), image);  // kept once found
  EXPECT_EQ(self->GetTransform(), n);
}
