/*
 * Runs virtual cameras through whole scene ticks and checks the position, rotation and field of
 * view that reach the main camera. A Shot builds a scene whose main camera node carries the lens,
 * AddCamera puts a virtual camera on a node of its own, and Frame advances the scene by one tick.
 * A change to a virtual camera shows on the main camera after the next Frame, so the tests set
 * values, tick and then compare.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"

namespace {

constexpr float DT = 1.0f / 60.0f;

struct Shot {
  engine::Scene Scene;
  engine::Node* Main = nullptr;
  engine::Camera* Lens = nullptr;
  explicit Shot(std::uint64_t seed = engine::Random::DEFAULT_SEED) {
    // Seeding comes before any node or component is created, so two Shots with the same seed draw
    // the same random numbers from the start.
    Scene.Rng().Seed(seed);
    Main = Scene.CreateNode("Main Camera");
    Lens = Main->AddComponent<engine::Camera>();
    Scene.SetMainCamera(Main);
  }
  engine::VirtualCamera* AddCamera(const char* name, int priority, glm::vec3 at = glm::vec3(0.0f)) {
    engine::Node* n = Scene.CreateNode(name);
    n->SetPosition(at);
    auto* cam = n->AddComponent<engine::VirtualCamera>();
    cam->Priority = priority;
    return cam;
  }
  void Frame() { Scene.Tick(DT); }
};

void ExpectVec(const glm::vec3& a, const glm::vec3& b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace

TEST(VirtualCamera, BodyAndAimFromTargetsOrFromItsOwnNode) {
  Shot s;
  engine::Node* runner = s.Scene.CreateNode("Runner");
  runner->SetPosition({2.0f, 0.0f, 30.0f});
  engine::VirtualCamera* cam = s.AddCamera("Cam", 10, {5.0f, 5.0f, 5.0f});
  cam->GetNode()->SetEulerAngles({20.0f, 0.0f, 0.0f});
  cam->FieldOfView = 48.0f;

  // No targets: the camera's own node.
  s.Frame();
  ExpectVec(s.Main->Position(), {5.0f, 5.0f, 5.0f});
  ExpectVec(s.Main->Forward(), cam->GetNode()->Forward());
  EXPECT_FLOAT_EQ(s.Lens->FieldOfView, 48.0f);

  // Follow only: the offset is in world space; the rotation stays the node's.
  cam->Follow = runner;
  cam->Offset = {0.0f, 6.0f, -8.0f};
  s.Frame();
  // The runner at (2, 0, 30) plus the offset (0, 6, -8) gives (2, 6, 22). The camera node's 20
  // degree pitch does not turn the offset, and the node itself is moved along with the main
  // camera.
  ExpectVec(s.Main->Position(), {2.0f, 6.0f, 22.0f});
  ExpectVec(cam->GetNode()->Position(), {2.0f, 6.0f, 22.0f});
  ExpectVec(s.Main->Forward(), cam->GetNode()->Forward());

  // And look-at: aimed at the target plus the tracked offset, y up.
  cam->LookAt = runner;
  cam->TrackedObjectOffset = {0.0f, 0.0f, 8.0f};
  s.Frame();
  // The aim point is (2, 0, 30) + (0, 0, 8) = (2, 0, 38). Seen from the camera at (2, 6, 22) that
  // is the direction (0, -6, 16).
  ExpectVec(s.Main->Forward(), glm::normalize(glm::vec3(0.0f, -6.0f, 16.0f)));
  EXPECT_NEAR(s.Main->Right().y, 0.0f, 1e-5f);
  EXPECT_GT(s.Main->Up().y, 0.0f);

  // The target moves: the camera goes with it the same frame.
  runner->Translate({-1.0f, 0.0f, 4.5f});
  s.Frame();
  // The runner now stands at (1, 0, 34.5), and adding the offset gives (1, 6, 26.5). A camera that
  // read the target too early in the tick would be one frame behind.
  ExpectVec(s.Main->Position(), {1.0f, 6.0f, 26.5f});
}

TEST(VirtualCamera, TheHighestPriorityLiveCameraDrivesTheMainCamera) {
  Shot s;
  engine::VirtualCamera* low = s.AddCamera("Low", 5, {1.0f, 0.0f, 0.0f});
  engine::VirtualCamera* high = s.AddCamera("High", 20, {2.0f, 0.0f, 0.0f});
  low->FieldOfView = 30.0f;
  high->FieldOfView = 70.0f;
  s.Frame();
  EXPECT_TRUE(high->IsLive());
  EXPECT_FALSE(low->IsLive());
  EXPECT_FLOAT_EQ(s.Main->Position().x, 2.0f);
  EXPECT_FLOAT_EQ(s.Lens->FieldOfView, 70.0f);

  high->SetEnabled(false);
  s.Frame();
  EXPECT_FLOAT_EQ(s.Main->Position().x, 1.0f);
  EXPECT_FLOAT_EQ(s.Lens->FieldOfView, 30.0f);

  // Equal priorities: the one switched on last.
  engine::VirtualCamera* other = s.AddCamera("Other", 5, {3.0f, 0.0f, 0.0f});
  s.Frame();
  EXPECT_FLOAT_EQ(s.Main->Position().x, 3.0f);
  // Switching the node off and on makes Low the latest one enabled, so it wins the tie with Other
  // at priority 5.
  low->GetNode()->SetActive(false);
  low->GetNode()->SetActive(true);
  s.Frame();
  EXPECT_FLOAT_EQ(s.Main->Position().x, 1.0f);

  s.Scene.Destroy(low->GetNode());
  s.Scene.Destroy(other->GetNode());
  s.Frame();
  // High still exists but is disabled, so a count of zero shows that only enabled cameras are
  // counted.
  EXPECT_EQ(s.Scene.GetSystem<engine::CameraBrain>().CameraCount(), 0u);
  EXPECT_EQ(s.Scene.GetSystem<engine::CameraBrain>().LiveCamera(), nullptr);
  s.Frame();  // no live camera: the main camera stays
  EXPECT_FLOAT_EQ(s.Main->Position().x, 1.0f);
}

TEST(VirtualCamera, NoiseIsBoundedFreezesWithTheGameAndReplaysWithTheSeed) {
  // Plays the full sequence in a scene of its own and hands back the 120 main camera positions
  // through out, so that runs with different seeds can be compared.
  auto record = [](std::uint64_t seed, std::vector<glm::vec3>* out) {
    Shot s(seed);
    engine::VirtualCamera* cam = s.AddCamera("Cam", 10);
    cam->AmplitudeGain = 2.0f;
    for (int i = 0; i < 120; ++i) {
      s.Frame();
      const glm::vec3 n = cam->NoisePosition();
      // On each axis the noise may reach the gain times that axis's own amplitude. The small
      // addition allows for float rounding.
      for (int a = 0; a < 3; ++a) EXPECT_LE(std::abs(n[a]), 2.0f * cam->PositionNoise[a] + 1e-5f);
      const glm::vec3 r = cam->NoiseRotation();
      for (int a = 0; a < 3; ++a) EXPECT_LE(std::abs(r[a]), 2.0f * cam->RotationNoise[a] + 1e-5f);
      out->push_back(s.Main->Position());
    }
    // A paused game holds the picture still.
    s.Scene.GetTime().TimeScale = 0.0f;
    s.Frame();
    // The reference is taken after the first frame at time scale zero. The ten frames that follow
    // must match it exactly, not just closely.
    const glm::vec3 frozen = s.Main->Position();
    const glm::quat frozenRotation = s.Main->Rotation();
    for (int i = 0; i < 10; ++i) s.Frame();
    EXPECT_EQ(s.Main->Position(), frozen);
    EXPECT_EQ(s.Main->Rotation(), frozenRotation);
    // Without amplitude there is no noise at all.
    cam->AmplitudeGain = 0.0f;
    s.Scene.GetTime().TimeScale = 1.0f;
    s.Frame();
    // The camera has no target and its node sits at the origin, so with the gain at zero exactly
    // the origin must remain.
    EXPECT_EQ(s.Main->Position(), glm::vec3(0.0f));
    EXPECT_EQ(s.Main->Rotation(), cam->GetNode()->Rotation());
  };
  std::vector<glm::vec3> a, b, c;
  record(7, &a);
  record(7, &b);
  record(8, &c);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  // It really moves, frame to frame.
  int changes = 0;
  // The comparison adds 1 for each pair that differs, so more than 100 of the 119 neighbouring
  // pairs must show movement.
  for (std::size_t i = 1; i < a.size(); ++i) changes += a[i] != a[i - 1];
  EXPECT_GT(changes, 100);
}

TEST(VirtualCamera, OnTheMainCameraNodeItselfTheShakeDoesNotPileUp) {
  Shot s;
  s.Main->SetPosition({0.0f, 4.0f, -3.0f});
  s.Main->SetEulerAngles({25.0f, 0.0f, 0.0f});
  const glm::quat rest = s.Main->Rotation();
  // Here the virtual camera reads its rest pose from the same node that the shaken result is
  // written to. If one frame's noise were taken as the next frame's base, 300 frames would add up
  // to a drift.
  auto* cam = s.Main->AddComponent<engine::VirtualCamera>();
  cam->AmplitudeGain = 3.0f;
  for (int i = 0; i < 300; ++i) s.Frame();
  cam->AmplitudeGain = 0.0f;
  s.Frame();
  ExpectVec(s.Main->Position(), {0.0f, 4.0f, -3.0f}, 1e-5f);
  // A quaternion and its negative describe the same rotation, so the size of the dot product is
  // compared with 1.
  EXPECT_NEAR(std::abs(glm::dot(s.Main->Rotation(), rest)), 1.0f, 1e-6f);

  // Moving the node by hand still counts.
  s.Main->SetPosition({1.0f, 1.0f, 1.0f});
  cam->AmplitudeGain = 1.0f;
  s.Frame();
  cam->AmplitudeGain = 0.0f;
  s.Frame();
  // The shaken frame in between must not replace the position set by hand, which is the new base
  // the camera returns to once the gain is zero.
  ExpectVec(s.Main->Position(), {1.0f, 1.0f, 1.0f}, 1e-5f);
}
