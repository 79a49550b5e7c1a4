// The knife, the saw, trampolines and moving platforms, built by the level
// builders and driven by their level.
#include "furniture/FurnitureFixture.h"
#include "level/MovingPlatform.h"
#include "level/Obstacle.h"
#include "level/SawStatic.h"
#include "level/Trampoline.h"
#include "platform/physics/Collider.h"

namespace furnituretest {
namespace {

// Used on the right of a start rotation, these are the blade's own axes, not the world's.
const glm::vec3 X{1.0f, 0.0f, 0.0f};
const glm::vec3 Z{0.0f, 0.0f, 1.0f};

// The box is thin along x, the axis the blade turns about, and 2.4 wide across the other two.
LevelFile::Obstacle Knife(float rotateTime) {
  LevelFile::Obstacle o;
  o.Kind = LevelFile::ObstacleKind::Knife;
  o.Position = {2.3f, 0.0f, 30.0f};
  o.Size = {0.4f, 2.4f, 2.4f};
  o.RotateTime = rotateTime;
  return o;
}

// RotateSpeed is the number of seconds for one full turn, not a rate: a larger value spins the
// blade more slowly.
LevelFile::Obstacle Saw(const glm::vec3& at, float rotateSpeed) {
  LevelFile::Obstacle o;
  o.Kind = LevelFile::ObstacleKind::Saw;
  o.Position = at;
  o.Size = {0.3f, 2.2f, 2.2f};
  o.RotateSpeed = rotateSpeed;
  return o;
}

// --- knife ---

TEST_F(FurnitureTest, AKnifeOnALevelActivatedThreeTimesTurnsOncePerRotateTime) {
  Start();
  // The last argument numbers the node. An obstacle of kind Knife is named Obstacle_0, while a saw
  // in the same group becomes SawStatic_0.
  FurnitureBuilders::BuildObstacle(Scene, Group("Obstacles"), Knife(2.0f), 0);
  auto* knife = Built<Obstacle>(LevelNode->Find("Obstacles/Obstacle_0"));
  ASSERT_NE(knife, nullptr);
  ASSERT_NE(knife->Knife, nullptr);
  EXPECT_FLOAT_EQ(knife->RotateTime, 2.0f);
  InitializeLevel();
  TheLevel->Activate();
  Run(0.3f);
  PlayLevelAgain();
  Run(0.3f);
  PlayLevelAgain();
  // Taken right after the third activation with no frame in between, so the angles below are
  // measured from the start of the current turn.
  const glm::quat start = knife->Knife->LocalRotation();

  // A quarter of RotateTime later: a quarter turn about the knife's own x axis.
  Run(0.5f);
  EXPECT_TRUE(SameRotation(knife->Knife->LocalRotation(), start * Turn(90.0f, X)));
  // 0.5 s and 1.0 s make 1.5 s of a 2 s turn, which is 270 degrees. Stacked turns from earlier
  // activations would bring the blade to another angle.
  Run(1.0f);
  EXPECT_TRUE(SameRotation(knife->Knife->LocalRotation(), start * Turn(270.0f, X)));
  // Exactly one turn runs on the blade.
  EXPECT_EQ(Tweens().Kill(knife->Knife), 1);
}

TEST_F(FurnitureTest, ADeactivatedKnifeStandsStill) {
  Start();
  FurnitureBuilders::BuildObstacle(Scene, Group("Obstacles"), Knife(4.0f), 0);
  auto* knife = Built<Obstacle>(LevelNode->Find("Obstacles/Obstacle_0"));
  InitializeLevel();
  TheLevel->Activate();
  Run(0.5f);
  EXPECT_TRUE(knife->IsTurning());
  TheLevel->Deactivate();
  EXPECT_FALSE(knife->IsTurning());
  const glm::quat stopped = knife->Knife->LocalRotation();
  Run(1.0f);
  // Compared exactly, without a tolerance, because a stopped blade must not be written to at all.
  EXPECT_EQ(knife->Knife->LocalRotation(), stopped);
  EXPECT_FALSE(Tweens().IsTweening(knife->Knife));
}

// --- saw ---

TEST_F(FurnitureTest, ASawSpinsItsBladeFromTheStartOfARunOnTheLevelBeingPlayed) {
  Start();
  // With a RotateSpeed of 2, half a second of spin is a quarter turn, which gives the -90 degrees
  // expected below.
  FurnitureBuilders::BuildObstacle(Scene, Group("Obstacles"), Saw({-2.3f, 0.0f, 30.0f}, 2.0f), 0);
  auto* saw = Built<SawStatic>(LevelNode->Find("Obstacles/SawStatic_0"));
  ASSERT_NE(saw, nullptr);
  ASSERT_NE(saw->Blade, nullptr);
  InitializeLevel();
  TheLevel->Activate();
  const glm::quat rest = saw->Blade->LocalRotation();
  Run(0.5f);
  EXPECT_FALSE(saw->IsSpinning());  // the main menu: still

  // The saw waits for the start of a run, whereas the knife above turns from activation.
  Gm->StartGame();
  Run(0.5f);
  // -360 degrees about the blade's own z axis every RotateSpeed seconds.
  EXPECT_TRUE(SameRotation(saw->Blade->LocalRotation(), rest * Turn(-90.0f, Z)));
  Gm->StartGame();  // a second start does not stack a second spin
  EXPECT_EQ(Tweens().Kill(saw->Blade), 1);
}

TEST_F(FurnitureTest, ASawStopsWithItsLevelAndComesBackWhole) {
  Start();
  FurnitureBuilders::BuildObstacle(Scene, Group("Obstacles"), Saw({-2.3f, 0.0f, 30.0f}, 2.0f), 0);
  auto* saw = Built<SawStatic>(LevelNode->Find("Obstacles/SawStatic_0"));
  InitializeLevel();
  TheLevel->Activate();
  const glm::quat rest = saw->Blade->LocalRotation();
  Gm->StartGame();
  // 0.3 s of a 2 s turn leaves the blade about 54 degrees off its rest pose, so finding it at rest
  // later proves a reset.
  Run(0.3f);

  TheLevel->Deactivate();
  EXPECT_FALSE(saw->IsSpinning());
  ASSERT_NE(saw->GetVolume(), nullptr);
  // Deactivation switches the volume off and also clears its trigger flag. Activation has to
  // restore both, or the saw would not work on the next play.
  EXPECT_FALSE(saw->GetVolume()->Enabled());
  EXPECT_FALSE(saw->GetVolume()->IsTrigger());
  Gm->StartGame();  // a run on another level leaves this saw still
  EXPECT_FALSE(saw->IsSpinning());

  TheLevel->Activate();
  EXPECT_TRUE(saw->GetVolume()->Enabled());
  EXPECT_TRUE(saw->GetVolume()->IsTrigger());
  EXPECT_EQ(saw->Blade->LocalRotation(), rest);
}

TEST_F(FurnitureTest, ASawBreaksTheMachineOnTheSecondPlayOfItsLevelToo) {
  Start();
  M().EvolveLength();
  M().EvolveLength();
  // Four rows are needed, so that losing two of them leaves a machine that can still be measured.
  ASSERT_EQ(M().Length, 4);
  PlaceRunner(0.0f, 0.0f);
  // At z = 40 the saw is far from the machine, so the first play passes without a cut.
  FurnitureBuilders::BuildObstacle(Scene, Group("Obstacles"), Saw({0.0f, 0.0f, 40.0f}, 2.0f), 0);
  engine::Node* sawNode = LevelNode->Find("Obstacles/SawStatic_0");
  InitializeLevel();
  TheLevel->Activate();
  Gm->StartGame();
  Run(0.2f);
  PlayLevelAgain();
  Gm->StartGame();
  // The saw sits where rows 3 and 4 pass (0.5 apart behind row 1 at the runner's z).
  sawNode->SetPosition({0.0f, 0.0f, -1.25f});
  Run(0.1f);
  // Measured from a runner at z = 0, rows 3 and 4 lie at -1.0 and -1.5, and the saw at -1.25 is
  // midway between them. Losing both leaves rows 1 and 2.
  EXPECT_EQ(M().Length, 2);
}

// --- trampolines ---

struct ThrowCase {
  TrampolineType Type;
  // Signed along z, with forward positive. From z = 20 a Positive trampoline throws the runner
  // back to about 11, and a Negative one forward to about 29.
  float Distance;  // where the runner lands, from where it stood
};

class TrampolineThrow : public FurnitureTest, public ::testing::WithParamInterface<ThrowCase> {};

TEST_P(TrampolineThrow, OneThrowPerActivationWhateverTheTouches) {
  const ThrowCase c = GetParam();
  Start();
  PlaceRunner(0.0f, 20.0f);
  LevelFile::Trampoline file;
  file.Type = c.Type;
  file.Position = {0.0f, 0.0f, 60.0f};
  FurnitureBuilders::BuildTrampoline(Scene, Group("Trampolines"), file, 0);
  engine::Node* node = LevelNode->Find("Trampolines/Trampoline_0");
  auto* trampoline = Built<Trampoline>(node);
  ASSERT_NE(trampoline, nullptr);
  InitializeLevel();
  TheLevel->Activate();
  // Look gives the model for the trampoline's type: green for Positive, red for Negative. The
  // other one must be hidden.
  engine::Node* look = trampoline->Look();
  ASSERT_TRUE(look->ActiveSelf());
  EXPECT_FALSE((c.Type == TrampolineType::Positive ? trampoline->Red : trampoline->Green)->ActiveSelf());

  // The machine drives onto it; half a second into the jump it is touched again.
  node->SetPosition({0.0f, 0.0f, 20.0f});
  Frame();
  EXPECT_TRUE(trampoline->HasInteracted());
  Run(0.5f);
  // The trampoline follows the runner into the jump to cause a second contact, and the direct call
  // below adds a third. Another throw from here would miss the landing point.
  node->SetPosition(Runner->GetNode()->Position());
  Frame();
  trampoline->OnInteract();
  Run(0.6f);
  EXPECT_NEAR(Runner->GetNode()->Position().z, 20.0f + c.Distance, 0.3f);

  // The look flipped to its thrown pose, then sank away.
  const engine::Node* pose =
      c.Type == TrampolineType::Positive ? trampoline->GreenActiveTransform : trampoline->RedActiveTransform;
  EXPECT_NEAR(glm::distance(look->Position(), pose->Position()), 0.0f, 1e-3f);
  EXPECT_TRUE(SameRotation(look->Rotation(), pose->Rotation()));
  Run(0.5f);
  EXPECT_NEAR(look->LocalScale().x, 0.0f, 1e-4f);

  // Played again, it stands ready and throws once more.
  const float before = Runner->GetNode()->Position().z;
  PlayLevelAgain();
  EXPECT_FALSE(trampoline->HasInteracted());
  EXPECT_EQ(look->LocalScale(), glm::vec3(1.0f));
  const engine::Node* idle =
      c.Type == TrampolineType::Positive ? trampoline->GreenIdleTransform : trampoline->RedIdleTransform;
  EXPECT_NEAR(glm::distance(look->Position(), idle->Position()), 0.0f, 1e-4f);
  // Stops the runner's own drive, so that the throw alone accounts for the distance.
  Runner->CanMoveForward = false;
  trampoline->OnInteract();
  // Covers a whole throw, like the 0.5 s and 0.6 s runs around the repeated touches above.
  Run(1.15f);
  EXPECT_NEAR(Runner->GetNode()->Position().z, before + c.Distance, 0.3f);
}

INSTANTIATE_TEST_SUITE_P(Types, TrampolineThrow,
                         ::testing::Values(ThrowCase{TrampolineType::Positive, -9.0f},
                                           ThrowCase{TrampolineType::Negative, 9.0f}),
                         [](const auto& info) { return std::string(ToString(info.param.Type)); });

// --- moving platforms ---

struct ShuttleCase {
  MoveType Type;
  // Added to home, not a world position: with home at x = 1, ToLeft ends at x = -3.6.
  glm::vec3 Offset;  // the far end, from home
  float Duration;    // one way
};

class PlatformShuttle : public FurnitureTest, public ::testing::WithParamInterface<ShuttleCase> {};

TEST_P(PlatformShuttle, ShuttlesToItsFarEndAndBackAndStopsAtHome) {
  const ShuttleCase c = GetParam();
  Start();
  LevelFile::MovingPlatform file;
  file.Position = {1.0f, 0.0f, 40.0f};
  file.MoveType = c.Type;
  FurnitureBuilders::BuildMovingPlatform(Scene, Group("MovingPlatforms"), file, 0);
  auto* platform = Built<MovingPlatform>(LevelNode->Find("MovingPlatforms/MovingPlatform_0"));
  ASSERT_NE(platform, nullptr);
  InitializeLevel();
  // The level drives the platforms in this list, so the platform has to be in it before Activate.
  ASSERT_EQ(TheLevel->MovingPlatforms.size(), 1u);
  TheLevel->Activate();
  engine::Node* node = platform->GetNode();
  const glm::vec3 home = file.Position;

  // Movement is checked at half way, far end and home. For ToForward that is z = 43 after 0.75 s,
  // 46 after 1.5 s and 40 again after 3 s.
  Run(c.Duration * 0.5f);
  EXPECT_NEAR(glm::distance(node->Position(), home + c.Offset * 0.5f), 0.0f, 0.05f);  // linear
  Run(c.Duration * 0.5f);
  EXPECT_NEAR(glm::distance(node->Position(), home + c.Offset), 0.0f, 0.05f);
  Run(c.Duration);
  EXPECT_NEAR(glm::distance(node->Position(), home), 0.0f, 0.05f);
  // Starts the next trip, about 1.8 of 6 units for ToForward, so that deactivation has to bring
  // the platform home from part way out.
  Run(c.Duration * 0.3f);
  TheLevel->Deactivate();
  EXPECT_FALSE(platform->IsMoving());
  EXPECT_EQ(node->Position(), home);
}

INSTANTIATE_TEST_SUITE_P(Directions, PlatformShuttle,
                         ::testing::Values(ShuttleCase{MoveType::ToForward, {0.0f, 0.0f, 6.0f}, 1.5f},
                                           ShuttleCase{MoveType::ToBack, {0.0f, 0.0f, -6.0f}, 1.5f},
                                           ShuttleCase{MoveType::ToLeft, {-4.6f, 0.0f, 0.0f}, 2.25f},
                                           ShuttleCase{MoveType::ToRight, {4.6f, 0.0f, 0.0f}, 2.25f}),
                         [](const auto& info) { return std::string(ToString(info.param.Type)); });

}  // namespace
}  // namespace furnituretest
