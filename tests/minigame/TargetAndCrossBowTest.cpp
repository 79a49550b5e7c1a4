// The tap target's reload and countdown gate, and the crossbow's bullet cycle.
#include "minigame/CrossBow.h"
#include "minigame/Target.h"
#include "tests/minigame/MiniGameWorld.h"

namespace minigametest {
namespace {

// Checks the target's click gate and the crossbow's bullet rotation, with the plain game fixture
// and nothing added. The target is built by hand and pressed through Clicked, while game events
// open and close its gate. The crossbows come with a milestone's gun, so that test needs a level
// before Start.
class TargetAndCrossBowTest : public MiniGameTest {};

TEST_F(TargetAndCrossBowTest, ATargetFiresOnceInTwoSecondsAndOnlyAfterTheCountdown) {
  Start();
  auto* target = Scene.CreateNode("Target")->AddComponent<Target>();
  target->ReloadIcon = Scene.CreateNode("ReloadIcon", target->GetNode())->AddComponent<engine::Image>();
  target->SetMultiplier(3.0f);
  target->Initialize(Gm);
  EXPECT_FALSE(target->ReloadIcon->GetNode()->ActiveSelf());
  std::vector<float> pressed;
  engine::Subscription sub = Gm->OnTargetPressed.Subscribe([&](float m) { pressed.push_back(m); });

  // Longer than the two second reload, so only the countdown can be what refuses the click below.
  Run(2.5f);
  target->Clicked();  // the countdown is not over yet
  EXPECT_TRUE(pressed.empty());

  Gm->CountdownFinished();
  target->Clicked();
  EXPECT_EQ(pressed, std::vector<float>{3.0f});
  EXPECT_TRUE(target->ReloadIcon->GetNode()->ActiveSelf());
  Run(1.5f);
  target->Clicked();  // 1.5 s later: still reloading
  EXPECT_EQ(pressed.size(), 1u);
  Run(0.6f);
  EXPECT_FALSE(target->ReloadIcon->GetNode()->ActiveSelf());
  target->Clicked();
  EXPECT_EQ(pressed.size(), 2u);

  Gm->LevelCompleted();
  // The reload has run out again by now, which leaves the completed level as the reason for the
  // refusal.
  Run(2.5f);
  target->Clicked();
  EXPECT_EQ(pressed.size(), 2u);
}

TEST_F(TargetAndCrossBowTest, ACrossBowShowsThreeBulletsOnItsThreePlacesAfterEveryShot) {
  AddLevel({30.0f}, {{true}});
  Start();
  MoneyGun& gun = *TheLevel->Milestones.front()->MoneyGun;
  ASSERT_NE(gun.CrossBow, nullptr);
  CrossBow& bow = *gun.CrossBow;
  std::vector<glm::vec3> places;
  // The resting places are recorded before the first animation, as the bullets trade them
  // afterwards.
  for (const engine::Node* b : bow.Bullets) places.push_back(b->LocalPosition());

  // True only when each bullet is at full scale and all three places are filled; two bullets
  // sharing a place leave another one empty and fail it.
  auto onPlaces = [&] {
    std::vector<bool> taken(3, false);
    for (const engine::Node* b : bow.Bullets) {
      if (std::fabs(b->LocalScale().x - 1.0f) > 1e-4f) return false;
      for (std::size_t i = 0; i < 3; ++i)
        if (glm::distance(b->LocalPosition(), places[i]) < 1e-4f) taken[i] = true;
    }
    return taken[0] && taken[1] && taken[2];
  };
  const engine::Node* front = bow.Bullets[0];
  bow.BulletAnimation();
  Run(0.35f);
  EXPECT_TRUE(onPlaces());
  // A shot sends the front bullet to the end of the list and to the third place, so list order and
  // places stay matched.
  EXPECT_EQ(bow.Bullets.back(), front);
  EXPECT_NEAR(glm::distance(front->LocalPosition(), places[2]), 0.0f, 1e-4f);
  // Shots faster than the cycle never leave a bullet between places.
  for (int i = 0; i < 4; ++i) {
    // Calls 0.05 s apart restart the animation long before the 0.35 s allowed for a cycle, so each
    // must cope with bullets still under way.
    bow.BulletAnimation();
    Run(0.05f);
  }
  Run(0.35f);
  EXPECT_TRUE(onPlaces());

  // Shooting shows the machine's stamp value times ten on both crossbows.
  Parts.Machine->StartValue = 7;
  gun.StartShoot();
  gun.StopShoot();
  for (CrossBow* b : {gun.CrossBow, gun.CrossBowSecond})
    for (const BankrollObject* bundle : b->BulletBankrolls) EXPECT_EQ(bundle->Value, 70);
}

}  // namespace
}  // namespace minigametest
