/*
 * Drives a CameraManager through its settings in a small scene and checks what the player's view
 * ends up as. CameraRig builds the manager, a virtual camera, a target and the main camera; the
 * tests then ask for a switch, an edit or a shake and step the scene at 60 frames per second.
 * ExpectShows compares the settled result with a CameraOption, so a test has to run past the blend
 * time before calling it. Settings are looked up by the number of their camera type, and the count
 * of live tweens shows whether a blend is still running.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/tween/TweenManager.h"
#include "runner/CameraManager.h"

namespace {

constexpr float DT = 1.0f / 60.0f;
// Off the origin in x and z, so a camera placed at the bare offset instead of target plus offset
// fails the position checks.
const glm::vec3 TARGET{1.0f, 0.0f, 5.0f};

// Entry i holds the setting whose type has the value i, because tests index this list by the type.
// Offset, aim, rotation and FOV differ between the three, so ending on the wrong setting shows up
// in the comparisons. Time and the follow and look-at flags keep their defaults unless a test sets
// them.
std::vector<CameraOption> TestOptions() {
  std::vector<CameraOption> o(3);
  o[0].CameraType = CameraTypes::Platform;
  o[0].Offset = {0.0f, 10.0f, -10.0f};
  o[0].Angle = {0.0f, 0.0f, 4.0f};
  o[0].Rotation = {30.0f, 0.0f, 0.0f};
  o[0].FOV = 60.0f;
  o[0].Ease = engine::Ease::InOutSine;
  o[1].CameraType = CameraTypes::MiniGame;
  o[1].Offset = {0.0f, 20.0f, -25.0f};
  o[1].Angle = {0.0f, 1.0f, 10.0f};
  o[1].Rotation = {45.0f, 0.0f, 0.0f};
  o[1].FOV = 40.0f;
  o[1].Ease = engine::Ease::OutCubic;
  o[2].CameraType = CameraTypes::LevelEnd;
  o[2].Offset = {2.0f, 12.0f, -14.0f};
  o[2].Angle = {0.0f, 0.0f, 6.0f};
  o[2].Rotation = {35.0f, 0.0f, 0.0f};
  o[2].FOV = 75.0f;
  return o;
}

// Options, start type, virtual camera and target are assigned before Initialize, since tests read
// the follow and look-at targets straight after construction, before any tick. With withCamera
// false, Vcam stays null and ExpectShows can't be used.
struct CameraRig {
  engine::Scene Scene{"scnGame"};
  GameManager* Gm = nullptr;
  engine::Node* Main = nullptr;
  engine::Camera* Lens = nullptr;
  engine::VirtualCamera* Vcam = nullptr;
  engine::Node* Target = nullptr;
  CameraManager* Manager = nullptr;

  explicit CameraRig(std::vector<CameraOption> options = TestOptions(), CameraTypes start = CameraTypes::Platform,
                     bool withCamera = true) {
    engine::Node* root = Scene.CreateNode("GameManager");
    Gm = root->AddComponent<GameManager>();
    Main = Scene.CreateNode("Main Camera");
    Lens = Main->AddComponent<engine::Camera>();
    Scene.SetMainCamera(Main);
    if (withCamera) Vcam = Scene.CreateNode("FollowCamera")->AddComponent<engine::VirtualCamera>();
    Target = Scene.CreateNode("Player");
    Target->SetPosition(TARGET);
    Manager = Scene.CreateNode("CameraManager", root)->AddComponent<CameraManager>();
    Manager->CameraOptions = std::move(options);
    Manager->CurrentCameraType = start;
    Manager->VirtualCamera = Vcam;
    Manager->SetTarget(Target);
    Manager->Initialize(Gm);
  }
  void Run(float seconds) {
    // Rounds to whole frames, so 1.1 s is 66 ticks even if the float division lands just under 66.
    const int frames = static_cast<int>(std::lround(seconds / DT));
    for (int i = 0; i < frames; ++i) Scene.Tick(DT);
  }
  // Asks through the main camera's node, which outlives the manager, so the count can still be
  // read after the manager is destroyed.
  std::size_t LiveTweens() { return engine::TweenManager::Of(Main).ActiveCount(); }
};

void ExpectVec(const glm::vec3& a, const glm::vec3& b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// The rig shows the setting: lens, follow offset and aim offset, and the main
// camera sits where they put it.
void ExpectShows(CameraRig& rig, const CameraOption& o) {
  EXPECT_NEAR(rig.Vcam->FieldOfView, o.FOV, 1e-4f);
  EXPECT_NEAR(rig.Lens->FieldOfView, o.FOV, 1e-4f);
  ExpectVec(rig.Vcam->Offset, o.Offset);
  ExpectVec(rig.Vcam->TrackedObjectOffset, o.Angle);
  // For Platform the eye is (1, 0, 5) + (0, 10, -10) = (1, 10, -5) and the aim point (1, 0, 9), so
  // the view direction is (0, -10, 14) normalized. This holds only for settings that look at the
  // target.
  const glm::vec3 eye = TARGET + o.Offset;
  ExpectVec(rig.Main->Position(), eye);
  ExpectVec(rig.Main->Forward(), glm::normalize(TARGET + o.Angle - eye));
}

}  // namespace

TEST(CameraManager, StartsOnItsStartSettingAndDrivesTheMainCamera) {
  for (CameraTypes start : {CameraTypes::Platform, CameraTypes::MiniGame, CameraTypes::LevelEnd}) {
    SCOPED_TRACE(std::string(ToString(start)));
    CameraRig rig(TestOptions(), start);
    EXPECT_EQ(rig.Vcam->Follow, rig.Target);
    EXPECT_EQ(rig.Vcam->LookAt, rig.Target);
    // Leaves time for the opening blend to finish, as the next check compares settled values.
    rig.Run(1.1f);
    ExpectShows(rig, TestOptions()[static_cast<int>(start)]);
    EXPECT_EQ(rig.Manager->CurrentCameraType, start);
  }
}

TEST(CameraManager, TargetsFollowTheStartSettingsFlags) {
  struct Case {
    bool Follow, LookAt;
  };
  // Only the Platform entry is changed because the rig starts on it. Both flags on is what the
  // previous test checks.
  for (Case c : {Case{true, false}, Case{false, true}, Case{false, false}}) {
    SCOPED_TRACE(std::to_string(c.Follow) + std::to_string(c.LookAt));
    std::vector<CameraOption> options = TestOptions();
    options[0].isFollow = c.Follow;
    options[0].isLookAt = c.LookAt;
    CameraRig rig(options);
    EXPECT_EQ(rig.Vcam->Follow, c.Follow ? rig.Target : nullptr);
    EXPECT_EQ(rig.Vcam->LookAt, c.LookAt ? rig.Target : nullptr);
  }
}

TEST(CameraManager, SwitchingAwayAndBackWithinTheBlendEndsOnTheLastAskedSetting) {
  struct Case {
    float PlatformTime, MiniGameTime, BackAfter;
  };
  // The second case is the one that goes wrong when overlapping blends are left
  // alone: the slow MiniGame blend outlives the quick way back.
  const Case cases[] = {{1.0f, 1.0f, 0.5f}, {0.5f, 2.0f, 0.2f}, {0.0f, 1.5f, 0.3f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.PlatformTime) + " / " + std::to_string(c.MiniGameTime));
    std::vector<CameraOption> options = TestOptions();
    options[0].Time = c.PlatformTime;
    options[1].Time = c.MiniGameTime;
    CameraRig rig(options);
    // Lets the opening blend end, so that the tweens counted later come from the two switches
    // alone.
    rig.Run(c.PlatformTime + 0.1f);
    ASSERT_EQ(rig.LiveTweens(), 0u);

    rig.Manager->SwitchCamera(CameraTypes::MiniGame);
    EXPECT_EQ(rig.Manager->CurrentCameraType, CameraTypes::MiniGame);
    rig.Run(c.BackAfter);
    EXPECT_LT(rig.Vcam->FieldOfView, 60.0f - 0.1f);  // on its way to the MiniGame setting
    rig.Manager->SwitchCamera(CameraTypes::Platform);
    EXPECT_EQ(rig.Manager->CurrentCameraType, CameraTypes::Platform);
    // The third case has a way back of zero seconds and still expects six, so its tweens too are
    // alive right after the call.
    EXPECT_EQ(rig.LiveTweens(), 6u);  // the first blend keeps running beside the new one

    // Never back towards MiniGame once the way back has taken over (its first
    // frame starts from where the old blend got to in that frame).
    rig.Scene.Tick(DT);
    float lastFov = rig.Vcam->FieldOfView;
    // Three seconds outlast the slowest leftover: in the second case the MiniGame blend has 2.0 -
    // 0.2 = 1.8 s to go. The way back raises the FOV from near 40 to 60, so a drop between frames
    // means the old blend is writing again.
    for (int i = 0; i < 60 * 3; ++i) {
      rig.Scene.Tick(DT);
      EXPECT_GE(rig.Vcam->FieldOfView, lastFov - 1e-4f) << "frame " << i;
      lastFov = rig.Vcam->FieldOfView;
    }
    ExpectShows(rig, options[0]);
    EXPECT_EQ(rig.LiveTweens(), 0u);
  }
}

TEST(CameraManager, ASettingWithoutLookAtTurnsTheCameraNodeTheShortWay) {
  std::vector<CameraOption> options = TestOptions();
  // With look-at off, the view direction comes from Rotation on the virtual camera's node and no
  // longer from Angle.
  for (auto& o : options) o.isLookAt = false;
  options[0].Rotation = {30.0f, 10.0f, 0.0f};
  options[1].Rotation = {40.0f, -20.0f, 0.0f};
  options[1].Time = 1.0f;
  CameraRig rig(options);
  EXPECT_EQ(rig.Vcam->LookAt, nullptr);
  rig.Run(1.1f);
  ExpectVec(rig.Vcam->GetNode()->EulerAngles(), {30.0f, 10.0f, 0.0f}, 1e-3f);
  ExpectVec(rig.Main->Forward(), rig.Vcam->GetNode()->Forward());
  ExpectVec(rig.Main->Position(), TARGET + options[0].Offset);

  rig.Manager->SwitchCamera(CameraTypes::MiniGame);
  rig.Run(0.5f);
  // At half time OutCubic, the ease of the MiniGame setting, is 7/8 through: the short way gives
  // 10 - 26.25, or 343.75, while the long way would give 298.75 and fail.
  const float yaw = rig.Vcam->GetNode()->EulerAngles().y;
  // 10 -> -20 (340) goes down through 0, not up through 180.
  EXPECT_TRUE(yaw < 10.0f || yaw > 340.0f) << yaw;
  rig.Run(0.6f);
  glm::vec3 e = rig.Vcam->GetNode()->EulerAngles();
  EXPECT_NEAR(e.x, 40.0f, 1e-3f);
  // Maps both spellings of the same yaw to one value: -20 + 360 is 340, and 340 + 360 = 700 leaves
  // 340.
  EXPECT_NEAR(std::fmod(e.y + 360.0f, 360.0f), 340.0f, 1e-3f);
}

TEST(CameraManager, ALiveEditedSettingIsWhatTheNextSwitchToPlatformBlendsTo) {
  CameraRig rig;
  rig.Run(1.1f);
  // A local copy; the edits below reach the manager only through TranslateCamera, which both
  // blends to the setting and stores it under its type.
  CameraOption edited = rig.Manager->GetCameraOption(CameraTypes::Platform);
  edited.Offset = {3.0f, 8.0f, -6.0f};
  edited.Angle = {0.0f, 2.0f, 1.0f};
  edited.FOV = 50.0f;
  edited.Time = 0.5f;
  rig.Manager->TranslateCamera(edited);
  rig.Run(0.6f);
  ExpectShows(rig, edited);
  const CameraOption stored = rig.Manager->GetCameraOption(CameraTypes::Platform);
  EXPECT_EQ(stored.Offset, edited.Offset);
  EXPECT_EQ(stored.FOV, edited.FOV);
  EXPECT_EQ(rig.Manager->GetCameraOption(CameraTypes::MiniGame).FOV, 40.0f);  // untouched

  rig.Manager->SwitchCamera(CameraTypes::MiniGame);
  rig.Run(1.1f);
  ExpectShows(rig, TestOptions()[1]);
  rig.Manager->SwitchCamera(CameraTypes::Platform);
  // Covers the edited blend time of 0.5 s, which was stored along with the offsets and FOV.
  rig.Run(0.6f);
  ExpectShows(rig, edited);
}

TEST(CameraManager, ShakeFadesLinearlyAndAZeroShakeStopsARunningOneAtOnce) {
  CameraRig rig;
  rig.Run(1.1f);
  rig.Manager->ShakeCamera(2.0f, 3.0f);
  EXPECT_EQ(rig.Vcam->AmplitudeGain, 2.0f);
  rig.Run(1.5f);
  // Half of the 3 s has passed, so half of the gain of 2 is left. The tolerance covers one frame
  // of fading, 2 / 180 or about 0.011.
  EXPECT_NEAR(rig.Vcam->AmplitudeGain, 1.0f, 0.02f);
  // The shake displaces the main camera but not the virtual camera's node, so the distance between
  // them reveals it.
  EXPECT_GT(glm::distance(rig.Main->Position(), rig.Vcam->GetNode()->Position()), 1e-4f);

  rig.Manager->ShakeCamera(0.0f, 0.5f);
  EXPECT_EQ(rig.Vcam->AmplitudeGain, 0.0f);
  // The first fade still had 1.5 s to run. Watching for 3 s shows that it was stopped and doesn't
  // write its gain over the zero.
  for (int i = 0; i < 60 * 3; ++i) {
    rig.Scene.Tick(DT);
    ASSERT_EQ(rig.Vcam->AmplitudeGain, 0.0f) << "frame " << i;
    ASSERT_EQ(rig.Main->Position(), rig.Vcam->GetNode()->Position()) << "frame " << i;
  }
}

TEST(CameraManager, ShortOrMislabelledSettingsAndBadTypesAreHandled) {
  std::vector<CameraOption> one = {TestOptions()[0]};
  CameraRig rig(one);
  // Missing entries are filled from the defaults during setup. It has to be an ASSERT because the
  // next lines index entries 1 and 2.
  ASSERT_EQ(rig.Manager->CameraOptions.size(), 3u);
  const std::vector<CameraOption> defaults = CameraManager::DefaultOptions();
  EXPECT_EQ(rig.Manager->CameraOptions[1].Offset, defaults[1].Offset);
  EXPECT_EQ(rig.Manager->CameraOptions[2].FOV, defaults[2].FOV);

  rig.Run(1.1f);
  // Values outside the three types are ignored: the current type stays and no tween starts.
  rig.Manager->TranslateCamera(static_cast<CameraTypes>(7));
  rig.Manager->TranslateCamera(static_cast<CameraTypes>(-1));
  EXPECT_EQ(rig.Manager->CurrentCameraType, CameraTypes::Platform);
  EXPECT_EQ(rig.LiveTweens(), 0u);
  EXPECT_EQ(rig.Manager->GetCameraOption(static_cast<CameraTypes>(9)).FOV, 60.0f);

  // A start type outside the situations starts on Platform.
  CameraRig odd(TestOptions(), static_cast<CameraTypes>(4));
  EXPECT_EQ(odd.Manager->CurrentCameraType, CameraTypes::Platform);

  // Without a virtual camera nothing moves and nothing breaks.
  CameraRig bare(TestOptions(), CameraTypes::Platform, /*withCamera=*/false);
  bare.Manager->SwitchCamera(CameraTypes::MiniGame);
  bare.Manager->ShakeCamera(1.0f, 1.0f);
  bare.Run(0.2f);
  // The requested type is still recorded, although there is no camera to move.
  EXPECT_EQ(bare.Manager->CurrentCameraType, CameraTypes::MiniGame);
  EXPECT_EQ(bare.LiveTweens(), 0u);
}

TEST(CameraManager, DefaultSettingsFrameTheTrackFromBehindAndAbove) {
  const std::vector<CameraOption> d = CameraManager::DefaultOptions();
  ASSERT_EQ(d.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(static_cast<int>(d[i].CameraType), i);
    EXPECT_GT(d[i].Offset.y, 0.0f);  // above
    EXPECT_LT(d[i].Offset.z, 0.0f);  // behind
    EXPECT_GT(d[i].Time, 0.0f);
    // Looking down the track: the aim point is ahead of the camera and below it.
    const glm::vec3 look = d[i].Angle - d[i].Offset;
    EXPECT_GT(look.z, 0.0f);
    EXPECT_LT(look.y, 0.0f);
  }
  const auto& platform = d[static_cast<int>(CameraTypes::Platform)];
  const auto& mini = d[static_cast<int>(CameraTypes::MiniGame)];
  const auto& end = d[static_cast<int>(CameraTypes::LevelEnd)];
  EXPECT_GT(mini.Offset.y, platform.Offset.y);
  EXPECT_LT(mini.Offset.z, platform.Offset.z);
  EXPECT_GT(end.FOV, platform.FOV);
  // The whole track (x within +-4.6) fits across a portrait 9:16 screen at the
  // runner's distance.
  const float distance = glm::length(platform.Offset);
  // Turns the vertical FOV into half the visible width at the runner: distance * tan(FOV / 2) * 9
  // / 16. A distance of 20 with a FOV of 60 would give about 6.5.
  const float halfWidth = distance * std::tan(std::atan(std::tan(glm::radians(platform.FOV) * 0.5f) * 9.0f / 16.0f));
  EXPECT_GT(halfWidth, 4.6f);
}

TEST(CameraManager, DestroyingTheManagerStopsItsTweens) {
  CameraRig rig;
  rig.Manager->SwitchCamera(CameraTypes::MiniGame);
  rig.Manager->ShakeCamera(1.0f, 2.0f);
  rig.Scene.Tick(DT);
  ASSERT_GT(rig.LiveTweens(), 0u);
  rig.Scene.Destroy(rig.Manager->GetNode());
  // Destroy takes effect at the flush, so the count is read after it. From here rig.Manager
  // dangles and must not be used.
  rig.Scene.FlushDestroyed();
  EXPECT_EQ(rig.LiveTweens(), 0u);
  // Keeps ticking so that a tween left behind would get the chance to touch the destroyed manager.
  rig.Run(0.5f);
}
