// The gun's cadence and stack values with the upgrades, steering, the landing
// grid and the reload bar.
#include "tests/minigame/MiniGameWorld.h"

namespace minigametest {
namespace {

// Checks the money gun by its visible results: the wait between shots, shot counts, stack values,
// positions and the reload bar. The tests reach it through Gun(), which puts one milestone at z
// 30, starts the game on the first call and then hands out the same gun. Upgrades are written
// straight into the saved record, so Gun() has to run before FirePower() or FireRate(). Time
// passes only through Run, and a shot's bundles are read back from the active ones in the scene.
class MoneyGunTest : public MiniGameTest {
 public:
  // Starting is put off until the first call so that a test can change the remote configuration
  // beforehand. The record is grown to two entries because the helpers below index 0 and 1 without
  // a check.
  MoneyGun& Gun() {
    if (!mStop) {
      mStop = AddLevel({30.0f}, {{true, true, true}, {true, true, true}}).front();
      Start();
      if (Data().LevelEndIncrementalData.size() < 2) Data().LevelEndIncrementalData.resize(2);
    }
    return *mStop->MoneyGun;
  }
  int& FirePower() { return Data().LevelEndIncrementalData[0].Level; }
  int& FireRate() { return Data().LevelEndIncrementalData[1].Level; }

 private:
  Milestone* mStop = nullptr;
};

TEST_F(MoneyGunTest, CadenceFollowsTheLevelAndTheFireRateUpgradeDownToTheFloor) {
  struct Case {
    int gunLevel;
    int fireRate;
    const char* ratio;  // "FireRateIncreaseRatio", null for the default
    float wait;
  };
  // The waits fit a base of 0.5 s less 0.025 s per gun level above 1 (8 steps give 0.30) and 0.005
  // s per fire rate level above 1 (10 steps give 0.45). With the ratio at 0.03, 30 steps would
  // take off 0.9 s, so the last row lands on the floor of 0.2 s. That row stays last because its
  // ratio would carry over to later rows.
  const Case cases[] = {{1, 1, nullptr, 0.5f}, {9, 1, nullptr, 0.30f}, {1, 11, nullptr, 0.45f}, {1, 31, "0.03", 0.2f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gunLevel * 100 + c.fireRate);
    if (c.ratio) {
      SetRemote("FireRateIncreaseRatio", c.ratio);
      Config->Initialize(Gm);
    }
    MoneyGun& gun = Gun();
    gun.SetLevel(c.gunLevel);
    FireRate() = c.fireRate;
    gun.StartShoot();
    EXPECT_NEAR(gun.ShootWait(), c.wait, 1e-5f);
    gun.StopShoot();
  }
}

TEST_F(MoneyGunTest, ShotsComeAtTheCadenceAndStopWithTheGun) {
  MoneyGun& gun = Gun();
  gun.SetLevel(1);
  gun.StartShoot();
  // The half frame keeps the run short of the shot due at 2.0 s, which the next 0.1 s then lets
  // through as the fifth.
  Run(2.0f - FRAME * 0.5f);  // shots at 0, 0.5, 1.0 and 1.5
  EXPECT_EQ(gun.ShotCount(), 4);
  Run(0.1f);
  EXPECT_EQ(gun.ShotCount(), 5);
  gun.StopShoot();
  Run(1.0f);
  EXPECT_EQ(gun.ShotCount(), 5);
  EXPECT_FALSE(gun.Pointer->ActiveSelf());
}

TEST_F(MoneyGunTest, StackValueAddsFirePowerAndHalvesTheStampValueUnderDoublePress) {
  MoneyGun& gun = Gun();
  Parts.Machine->StartValue = 12;
  FirePower() = 3;
  // The stamp value counts ten times and fire power adds its level less one: 12 * 10 + 2 = 122.
  // Double press halves the stamp part alone: 6 * 10 + 2 = 62.
  EXPECT_EQ(gun.StackValue(), 122);
  Runner->IsDoublePressActive = true;
  EXPECT_EQ(gun.StackValue(), 62);
  Runner->IsDoublePressActive = false;

  // A level-3 shot fires two stacks carrying that value.
  gun.SetLevel(3);
  // The first shot leaves inside StartShoot, so stopping at once without a tick leaves exactly one
  // shot's bundles to count.
  gun.StartShoot();
  gun.StopShoot();
  const std::vector<BankrollObject*> fired = Bundles();
  ASSERT_EQ(fired.size(), 2u);
  for (const BankrollObject* b : fired) EXPECT_EQ(b->Value, 122);
}

TEST_F(MoneyGunTest, SteeringStopsAtTheBoundaryAndTheCameraFollowsTheGun) {
  MoneyGun& gun = Gun();
  gun.MoveHorizontal({100000.0f, 0.0f, 0.0f});
  EXPECT_FLOAT_EQ(gun.Gun->Position().x, Constants::MONEY_GUN_BOUNDARY);
  EXPECT_FLOAT_EQ(Camera->Offset.x, Constants::MONEY_GUN_BOUNDARY);
  gun.MoveHorizontal({-100.0f, 0.0f, 0.0f});
  // The earlier drag far past the edge is not stored up: a drag back moves the gun inwards from
  // the boundary at once.
  const float x = Constants::MONEY_GUN_BOUNDARY - 100.0f * Config->GetMiniGameSwipeSpeed();
  EXPECT_NEAR(gun.Gun->Position().x, x, 1e-4f);
  EXPECT_NEAR(Camera->Offset.x, x, 1e-4f);
  gun.MoveHorizontal({-100000.0f, 0.0f, 0.0f});
  EXPECT_FLOAT_EQ(gun.Gun->Position().x, -Constants::MONEY_GUN_BOUNDARY);
}

TEST_F(MoneyGunTest, LandingGridSnapsAcrossAndAlongTheTrack) {
  struct Case {
    float in;
    float x;
    float z;
  };
  // Across, values go to the nearest multiple of 0.78, so 0.38 stays at 0 and 0.40 moves to 0.78.
  // Along the track the step is 0.64 and the expected values fit adding half a step and cutting
  // towards zero: -1.2 is -1.875 steps, becomes -1.375 and ends at -0.64.
  const Case cases[] = {{0.40f, 0.78f, 0.64f}, {-0.40f, -0.78f, 0.0f}, {0.38f, 0.0f, 0.64f},
                        {0.31f, 0.0f, 0.0f},   {1.0f, 0.78f, 1.28f},   {-1.2f, -1.56f, -0.64f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_NEAR(TargetPlaceObject::SnapX(c.in), c.x, 1e-5f);
    EXPECT_NEAR(TargetPlaceObject::SnapZ(c.in), c.z, 1e-5f);
  }
  // The grid object follows its parent, snapped, at its own height.
  engine::Node* parent = Scene.CreateNode("Aim");
  parent->SetPosition({0.40f, 3.0f, 10.33f});
  engine::Node* node = Scene.CreateNode("Grid", parent);
  node->SetPosition({0.0f, 0.5f, 0.0f});
  auto* grid = node->AddComponent<TargetPlaceObject>();
  grid->Place();
  EXPECT_NEAR(node->Position().x, 0.78f, 1e-4f);
  EXPECT_NEAR(node->Position().y, 0.5f, 1e-4f);
  EXPECT_NEAR(node->Position().z, 10.24f, 1e-4f);
  EXPECT_NEAR(TargetPlaceObject::GetPlace(parent).y, 3.0f, 1e-5f);
}

TEST_F(MoneyGunTest, NoStackIsFiredWhilePlacingIsOffButTheReloadBarKeepsCycling) {
  MoneyGun& gun = Gun();
  // Level 1 waits 0.5 s, so the bar is half full at 0.25 s and about a fifth full at 0.6 s, in its
  // second cycle.
  gun.TargetPlaceObject->CanPlace = false;
  gun.SetLevel(1);
  gun.StartShoot();
  Run(0.25f);
  const float half = gun.Bar->FillAmount();
  Run(0.35f);  // past the second reload start at 0.5 s
  const float fresh = gun.Bar->FillAmount();
  EXPECT_NEAR(half, 0.5f, 0.05f);
  EXPECT_LT(fresh, 0.3f);
  EXPECT_EQ(gun.ShotCount(), 0);
  EXPECT_TRUE(Bundles().empty());

  gun.TargetPlaceObject->CanPlace = true;
  // This runs from 0.6 s to 1.1 s, past the one shot due at 1.0 s; shots held back earlier are not
  // made up.
  Run(0.5f);
  EXPECT_EQ(gun.ShotCount(), 1);
}

TEST_F(MoneyGunTest, LevelPicksTheLookAndThePointerBand) {
  MoneyGun& gun = Gun();
  struct Case {
    int level;
    glm::vec3 scale;
    float z;
  };
  // The pointer widens with the level, and at 7 it becomes two deep and shifts back by 0.32, half
  // a landing step.
  const Case cases[] = {{1, {1, 1, 1}, 0.0f},
                        {4, {2, 1, 1}, 0.0f},
                        {6, {3, 1, 1}, 0.0f},
                        {7, {2, 2, 2}, -0.32f},
                        {10, {3, 2, 2}, -0.32f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    gun.SetLevel(c.level);
    EXPECT_EQ(gun.Pointer->LocalScale(), c.scale);
    EXPECT_FLOAT_EQ(gun.Pointer->LocalPosition().z, c.z);
    for (std::size_t i = 0; i < gun.Meshes.size(); ++i)
      EXPECT_EQ(gun.Meshes[i]->ActiveSelf(), static_cast<int>(i) == c.level - 1);
  }
  gun.SetLevel(0);  // ignored
  EXPECT_EQ(gun.Level, 10);
}

}  // namespace
}  // namespace minigametest
