/*
 * Checks single tweens in a real scene: start values, delays, easing, loops, time scaling, jumps,
 * punches, rotations, and how handles behave after a kill. A test creates tweens through the
 * scene's manager, advances time with Run or hand-made ticks, and reads the nodes or values they
 * drive. A tween normally ends by being killed, after which its handle is inactive and its record
 * can be reused; several tests therefore check the handle as well as the value. Callbacks write to
 * local variables, which count how often each event fired.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/tween/TweenManager.h"

using namespace engine;

namespace {

// Frame steps of 1/16 s add up exactly in binary floating point.
constexpr float STEP = 1.0f / 16.0f;

// The scene is declared first because the manager and nodes are taken from it as the members are
// initialised in order.
struct TweenFixture : ::testing::Test {
  Scene Scn;
  TweenManager& Tm = Tweens(Scn);
  Node* A = Scn.CreateNode("A");
  Node* B = Scn.CreateNode("B");

  void Run(float seconds) {
    // Rounds to the nearest whole number of frames, so a tiny error in the division cannot drop
    // one.
    const int frames = static_cast<int>(seconds / STEP + 0.5f);
    for (int i = 0; i < frames; ++i) Scn.Tick(STEP);
  }
};

}  // namespace

// The helper function, the lookup through a node and the scene's own system lookup must all lead
// to the same manager.
TEST_F(TweenFixture, ManagerIsTheScenesSystem) {
  EXPECT_EQ(&TweenManager::Of(A), &Tm);
  EXPECT_EQ(&Scn.GetSystem<TweenManager>(), &Tm);
}

TEST_F(TweenFixture, DefaultEaseIsOutQuadAndTheEndIsExact) {
  Tm.MoveX(A, 10.0f, 1.0f);
  Run(0.5f);
  // 1 - 0.5 * 0.5 = 0.75 of the way to 10.
  EXPECT_FLOAT_EQ(A->Position().x, 7.5f);  // out-quad at half time
  Run(0.5f);
  EXPECT_EQ(A->Position().x, 10.0f);
}

TEST_F(TweenFixture, StartValueIsReadWhenTheDelayEnds) {
  Tween t = Tm.MoveX(A, 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
  Run(0.25f);
  EXPECT_EQ(A->Position().x, 0.0f);
  A->SetPosition({4.0f, 0.0f, 0.0f});  // moved by someone else during the delay
  // The delay ends exactly on this frame: the start value 4 has been read, but no play time has
  // passed, so Elapsed is 0.
  Run(0.25f);
  EXPECT_EQ(A->Position().x, 4.0f);
  EXPECT_EQ(t.Elapsed(), 0.0f);
  Run(0.5f);
  EXPECT_FLOAT_EQ(A->Position().x, 7.0f);  // halfway from 4 to 10
  Run(0.5f);
  EXPECT_EQ(A->Position().x, 10.0f);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenFixture, TimeLeftOverFromTheDelayIsPlayed) {
  Tween t = Tm.MoveX(A, 1.0f, 1.0f).SetDelay(0.375f);
  // The frame that crosses 0.375 s does not waste its remainder: after 0.5 s the tween has played
  // 0.125 s.
  Run(0.5f);
  EXPECT_FLOAT_EQ(t.Elapsed(), 0.125f);
}

TEST_F(TweenFixture, YoyoTwoLoopsGoesUpAndBackAndCompletesOnce) {
  int completed = 0, steps = 0, killed = 0;
  float peak = 0.0f;
  Tween t = Tm.LocalScale(A, 1.2f, 0.25f)
                .SetEase(Ease::InOutCubic)
                .SetLoops(2, LoopType::Yoyo)
                .OnUpdate([&] { peak = std::max(peak, A->LocalScale().x); })
                .OnStepComplete([&] { ++steps; })
                .OnComplete([&] { ++completed; })
                .OnKill([&] { ++killed; });
  // The first pass ends exactly on this frame, so the peak is visible before the way back begins.
  Run(0.25f);
  EXPECT_FLOAT_EQ(A->LocalScale().x, 1.2f);
  EXPECT_TRUE(t.IsPlaying());
  Run(0.25f);
  EXPECT_EQ(A->LocalScale(), glm::vec3(1.0f));
  EXPECT_FLOAT_EQ(peak, 1.2f);
  // Running on well past the end shows that the counts stay put: two steps, one per loop, but a
  // single completion and a single kill.
  Run(1.0f);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(killed, 1);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenFixture, RestartAndIncrementalLoops) {
  int completed = 0;
  Tween restart = Tm.MoveX(A, 1.0f, 0.5f).SetEase(Ease::Linear).SetLoops(3).OnComplete([&] { ++completed; });
  Tm.MoveY(A, 1.0f, 0.5f).SetEase(Ease::Linear).SetLoops(2, LoopType::Incremental);
  Run(0.75f);
  EXPECT_FLOAT_EQ(A->Position().x, 0.5f);  // second loop, halfway
  EXPECT_FLOAT_EQ(A->Position().y, 1.5f);  // second loop continues from 1
  // CompletedLoops counts finished passes only, while Elapsed and Duration cover all loops: 0.75
  // of 3 * 0.5 = 1.5 s.
  EXPECT_EQ(restart.CompletedLoops(), 1);
  EXPECT_FLOAT_EQ(restart.Elapsed(), 0.75f);
  EXPECT_FLOAT_EQ(restart.Duration(), 1.5f);
  Run(0.75f);
  EXPECT_EQ(A->Position().x, 1.0f);
  EXPECT_EQ(A->Position().y, 2.0f);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenFixture, EndlessLoopsNeverCompleteUntilKilled) {
  int completed = 0, killed = 0;
  Tween t = Tm.LocalMoveY(A, 0.3f, 1.0f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completed; }).OnKill([&] {
    ++killed;
  });
  // Twenty full passes and a quarter of the next leave y between its end values, so the check
  // after the kill can tell a stopped tween from one moved to an end.
  Run(20.25f);
  EXPECT_TRUE(t.IsActive());
  EXPECT_TRUE(t.IsPlaying());
  EXPECT_EQ(t.Duration(), std::numeric_limits<float>::infinity());
  const float y = A->LocalPosition().y;
  // Endless loops cannot be completed: Kill(true) only kills.
  t.Kill(true);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(killed, 1);
  Run(1.0f);
  EXPECT_EQ(A->LocalPosition().y, y);  // left where it was
}

TEST_F(TweenFixture, KillByTargetWithAndWithoutCompleting) {
  int completedA = 0;
  Tm.MoveX(A, 10.0f, 1.0f).OnComplete([&] { ++completedA; });
  Tm.LocalScale(A, 2.0f, 1.0f).OnComplete([&] { ++completedA; });
  Tween onB = Tm.MoveX(B, 10.0f, 1.0f);
  Run(0.25f);
  // A and B started together with equal moves, so this is also B's x now. B exceeding it later
  // shows that the kill reached A alone.
  const float x = A->Position().x;
  EXPECT_EQ(Tm.Kill(A), 2);
  EXPECT_FALSE(Tm.IsTweening(A));
  EXPECT_TRUE(Tm.IsTweening(B));
  Run(0.25f);
  EXPECT_EQ(A->Position().x, x);
  EXPECT_EQ(completedA, 0);
  EXPECT_GT(B->Position().x, x);

  int completedB = 0;
  // A callback may still be attached while the tween runs.
  onB.OnComplete([&] { ++completedB; });
  EXPECT_EQ(Tm.Kill(B, true), 1);
  EXPECT_EQ(B->Position().x, 10.0f);
  EXPECT_EQ(completedB, 1);
  EXPECT_FALSE(onB.IsActive());
  // Nothing is left on B, so the count is 0; a null target also kills nothing.
  EXPECT_EQ(Tm.Kill(B), 0);
  EXPECT_EQ(Tm.Kill(nullptr), 0);
}

TEST_F(TweenFixture, GenericTweensKillByTheirKey) {
  struct Image {
    glm::vec4 Color{1, 1, 1, 1};
    float Fill = 0.0f;
  } image;
  // Both image tweens share the image's address as their key, so one kill finds the two of them.
  // The vec2 tween below has no key and must survive that kill.
  Tm.To([&] { return image.Color; }, [&](const glm::vec4& c) { image.Color = c; }, glm::vec4(1, 0, 0, 0), 1.0f, &image)
      .SetEase(Ease::Linear);
  Tm.To([&] { return image.Fill; }, [&](float f) { image.Fill = f; }, 1.0f, 1.0f, &image).SetEase(Ease::Linear);
  glm::vec2 v2(0.0f);
  Tm.To([&] { return v2; }, [&](glm::vec2 v) { v2 = v; }, glm::vec2(2, 4), 1.0f).SetEase(Ease::Linear);
  Run(0.5f);
  EXPECT_EQ(image.Color, glm::vec4(1.0f, 0.5f, 0.5f, 0.5f));
  EXPECT_EQ(image.Fill, 0.5f);
  EXPECT_EQ(v2, glm::vec2(1, 2));
  EXPECT_EQ(Tm.Kill(&image, true), 2);
  EXPECT_EQ(image.Color, glm::vec4(1, 0, 0, 0));
  EXPECT_EQ(image.Fill, 1.0f);
  Run(0.5f);
  EXPECT_EQ(v2, glm::vec2(2, 4));
}

TEST_F(TweenFixture, RelativeAndPerAxisTweensLeaveOtherAxesAlone) {
  A->SetLocalPosition({1.0f, 2.0f, 3.0f});
  // The relative target is added to the start: 3 + 9 = 12.
  Tm.LocalMoveZ(A, 9.0f, 1.0f).SetRelative().SetEase(Ease::Linear);
  Run(0.5f);
  // Writing x and y in mid-tween shows that a single-axis tween sets its own axis and keeps
  // whatever the others hold.
  A->SetLocalPosition({5.0f, 6.0f, A->LocalPosition().z});  // someone else moves x and y
  Run(0.5f);
  EXPECT_EQ(A->LocalPosition(), glm::vec3(5.0f, 6.0f, 12.0f));
}

TEST_F(TweenFixture, TimeScaleZeroFreezesScaledTweensOnly) {
  Scn.GetTime().TimeScale = 0.0f;
  int calls = 0;
  Tween scaled = Tm.MoveX(A, 1.0f, 0.5f);
  Tm.MoveX(B, 1.0f, 0.5f).SetUnscaled();
  // The last argument makes this call run on unscaled time. The two calls add 1 and 100, so the
  // total tells which of them fired.
  Tm.DelayedCall(
      0.25f, [&] { ++calls; }, true);
  Tm.DelayedCall(0.25f, [&] { calls += 100; });
  Run(1.0f);
  EXPECT_EQ(A->Position().x, 0.0f);
  EXPECT_TRUE(scaled.IsActive());
  EXPECT_EQ(B->Position().x, 1.0f);
  EXPECT_EQ(calls, 1);
  Scn.GetTime().TimeScale = 2.0f;
  Run(0.25f);
  EXPECT_EQ(A->Position().x, 1.0f);  // 0.25 s real at double speed
  EXPECT_EQ(calls, 101);
}

TEST_F(TweenFixture, TweensKeepRunningOnInactiveNodes) {
  Node* child = Scn.CreateNode("child", A);
  // Deactivating the parent must not halt a tween on its child.
  A->SetActive(false);
  Tween t = Tm.LocalMoveX(child, 2.0f, 0.5f).SetEase(Ease::Linear);
  Run(0.25f);
  EXPECT_FLOAT_EQ(child->LocalPosition().x, 1.0f);
  Run(0.25f);
  EXPECT_EQ(child->LocalPosition().x, 2.0f);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenFixture, StaleHandleDoesNotTouchTheRecycledRecord) {
  Tween old = Tm.MoveX(A, 1.0f, 0.25f);
  Run(0.5f);
  // The old tween must be dead here, otherwise its record would not be free for the next one.
  ASSERT_FALSE(old.IsActive());
  const std::size_t capacity = Tm.Capacity();
  // The freed record is handed out again (the free list is last-in first-out).
  Tween fresh = Tm.MoveX(B, 4.0f, 1.0f).SetEase(Ease::Linear);
  EXPECT_EQ(Tm.Capacity(), capacity);
  // The handles differ even though they refer to the same storage, which is what lets the calls
  // below on the old one come to nothing.
  EXPECT_FALSE(old == fresh);
  old.Pause();
  old.SetLoops(-1).SetEase(Ease::InBack).SetDelay(5.0f).OnComplete([] { FAIL() << "stale callback"; });
  old.Kill(true);
  old.Complete();
  old.Goto(0.9f);
  EXPECT_FALSE(old.IsActive());
  EXPECT_EQ(old.Target(), nullptr);
  EXPECT_TRUE(fresh.IsPlaying());
  // Halfway to 4 at linear speed: had the stale pause, delay or ease reached the new tween, x
  // would not be 2.
  Run(0.5f);
  EXPECT_FLOAT_EQ(B->Position().x, 2.0f);
  Run(0.5f);
  EXPECT_FALSE(fresh.IsActive());
  Tween none;
  none.Kill();
  EXPECT_FALSE(none.IsActive());
}

TEST_F(TweenFixture, CallbacksMayKillThemselvesAndOthers) {
  int updates = 0, completedOther = 0;
  Tween other = Tm.MoveX(B, 1.0f, 1.0f).OnComplete([&] { ++completedOther; });
  // Declared before it is assigned so that the lambda can capture it; the callback reads it only
  // once a tick runs, when it holds the real handle.
  Tween self;
  self = Tm.MoveX(A, 1.0f, 1.0f).OnUpdate([&] {
    if (++updates == 3) {
      self.Kill();
      other.Kill(true);  // completes it from inside a callback
      Tm.Kill(A);        // already dead: nothing more
    }
  });
  Run(1.0f);
  // The kill inside the third update stops any further ones, although 16 frames are run.
  EXPECT_EQ(updates, 3);
  EXPECT_FALSE(self.IsActive());
  EXPECT_EQ(completedOther, 1);
  EXPECT_EQ(B->Position().x, 1.0f);
  EXPECT_LT(A->Position().x, 1.0f);
}

TEST_F(TweenFixture, TweenMadeInOnCompleteStartsNextFrame) {
  // The pop of the money display: up, then on completion back down.
  Tween back;
  Tm.LocalScale(A, 1.4f, 0.25f).OnComplete([&] { back = Tm.LocalScale(A, 1.0f, 0.125f); });
  Run(0.25f);
  EXPECT_FLOAT_EQ(A->LocalScale().x, 1.4f);
  EXPECT_TRUE(back.IsActive());
  // The new tween was made while the manager was updating and takes no time from that frame, so
  // its full 0.125 s is still to come.
  EXPECT_EQ(back.Elapsed(), 0.0f);
  Run(0.125f);
  EXPECT_EQ(A->LocalScale(), glm::vec3(1.0f));
  EXPECT_EQ(Tm.ActiveCount(), 0u);
}

TEST_F(TweenFixture, CompletingFromOwnCallbackFiresCompleteOnce) {
  int completed = 0;
  Tween t;
  // Completing from inside the update callback ends the tween on its first frame, with the end
  // value written and one completion.
  t = Tm.MoveX(A, 3.0f, 1.0f).OnUpdate([&] { t.Complete(); }).OnComplete([&] { ++completed; });
  Run(0.5f);
  EXPECT_EQ(A->Position().x, 3.0f);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenFixture, JumpEndsOnTheEndPointAndPeaksAtThePower) {
  A->SetPosition({1.0f, 0.0f, 0.0f});
  float peak = 0.0f, peakZ = 0.0f;
  Tween t = Tm.Jump(A, {1.0f, 0.0f, 9.0f}, 2.5f, 1, 1.0f).SetEase(Ease::Linear);
  t.OnUpdate([&] {
    if (A->Position().y > peak) {
      peak = A->Position().y;
      peakZ = A->Position().z;
    }
  });
  // A hundred steps would fall slightly short of one second, so one more makes sure the jump has
  // landed.
  for (int i = 0; i < 101; ++i) Scn.Tick(0.01f);  // 0.01f is a hair short of a hundredth
  EXPECT_NEAR(peak, 2.5f, 0.01f);
  // z advances about 0.09 per tick, so the highest sampled frame can lie a little off 4.5; the
  // tolerance covers one tick.
  EXPECT_NEAR(peakZ, 4.5f, 0.1f);  // the top of the hop is halfway along
  EXPECT_FALSE(t.IsActive());
  EXPECT_NEAR(A->Position().x, 1.0f, 1e-5f);
  EXPECT_NEAR(A->Position().y, 0.0f, 1e-5f);
  EXPECT_NEAR(A->Position().z, 9.0f, 1e-5f);

  // Two hops onto a raised end point: the landing is exact too.
  B->SetPosition({0.0f, 0.0f, 0.0f});
  int lows = 0;
  float last = 0.0f, lastDelta = 0.0f;
  Tm.Jump(B, {0.0f, 1.0f, 4.0f}, 1.0f, 2, 1.0f).SetEase(Ease::Linear).OnUpdate([&] {
    // Compares the direction of movement between neighbouring frames. A fall followed by a rise
    // marks a landing, and two hops have just one of those before the final end point.
    const float delta = B->Position().y - last;
    if (lastDelta < 0.0f && delta > 0.0f) ++lows;  // turned upwards again: a landing between hops
    lastDelta = delta;
    last = B->Position().y;
  });
  Run(1.0f);
  EXPECT_EQ(lows, 1);
  EXPECT_NEAR(B->Position().y, 1.0f, 1e-5f);
  EXPECT_NEAR(B->Position().z, 4.0f, 1e-5f);
}

TEST_F(TweenFixture, PunchesSwingAndReturnToTheStart) {
  // Scale, position and rotation are punched at the same time on one node, and each must come back
  // to its own start value.
  A->SetLocalScale(glm::vec3(1.0f));
  A->SetLocalPosition({0.0f, 1.0f, 0.0f});
  A->SetLocalEulerAngles({0.0f, 30.0f, 0.0f});
  const glm::quat rot = A->LocalRotation();
  float maxScale = 0.0f, minScale = 10.0f, maxY = 0.0f;
  Tm.PunchScale(A, glm::vec3(0.3f), 0.5f).OnUpdate([&] {
    maxScale = std::max(maxScale, A->LocalScale().x);
    minScale = std::min(minScale, A->LocalScale().x);
  });
  Tm.PunchPosition(A, {0.0f, 0.5f, 0.0f}, 0.5f, 10, 0.5f).OnUpdate([&] {
    maxY = std::max(maxY, A->LocalPosition().y);
  });
  Tm.PunchRotation(A, {0.0f, 0.0f, 15.0f}, 0.5f);
  for (int i = 0; i < 51; ++i) Scn.Tick(0.01f);
  EXPECT_GT(maxScale, 1.25f);  // reached for the punch
  EXPECT_LT(minScale, 0.9f);   // and swung back past the start
  EXPECT_GT(maxY, 1.4f);
  EXPECT_EQ(A->LocalScale(), glm::vec3(1.0f));
  EXPECT_FLOAT_EQ(A->LocalPosition().y, 1.0f);
  // The absolute value is needed because a quaternion and its negation stand for the same
  // rotation.
  EXPECT_NEAR(glm::abs(glm::dot(A->LocalRotation(), rot)), 1.0f, 1e-5f);
  EXPECT_EQ(Tm.ActiveCount(), 0u);
}

TEST_F(TweenFixture, RotationTakesTheShortWayUnlessAskedOtherwise) {
  A->SetLocalEulerAngles({0.0f, 0.0f, 340.0f});
  // From 340 to 20 degrees the short way is 40 degrees upwards, so half time lies at 0, not at
  // 180.
  Tm.LocalRotate(A, {0.0f, 0.0f, 20.0f}, 1.0f).SetEase(Ease::Linear);
  B->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
  // A target of 360 is the same orientation as the start, so the shortest path would not move at
  // all; this mode turns through the full angle instead.
  Tween spin = Tm.LocalRotate(B, {0.0f, 360.0f, 0.0f}, 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
  Run(0.5f);
  EXPECT_NEAR(glm::abs(glm::dot(A->LocalRotation(), QuatFromEuler({0, 0, 0}))), 1.0f, 1e-5f);  // through 0
  EXPECT_NEAR(B->LocalEulerAngles().y, 180.0f, 0.01f);                                         // half a turn
  Run(0.5f);
  EXPECT_NEAR(A->LocalEulerAngles().z, 20.0f, 1e-3f);
  EXPECT_FALSE(spin.IsActive());

  // Adding angles: about the world axes (the gun's recoil about world forward) or the node's own.
  Node* c = Scn.CreateNode("C");
  // With a yaw of 90 degrees forward points along world x. Turning by -8 degrees about world z
  // tips it down by sin 8, while turning about the node's own z leaves forward where it is.
  A->SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
  c->SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
  Tm.LocalRotate(A, {0.0f, 0.0f, -8.0f}, 0.25f, RotateMode::WorldAxisAdd);
  Tm.LocalRotate(c, {0.0f, 0.0f, -8.0f}, 0.25f, RotateMode::LocalAxisAdd);
  Run(0.25f);
  EXPECT_NEAR(A->Forward().y, -std::sin(glm::radians(8.0f)), 1e-4f);  // tipped about world z
  EXPECT_NEAR(c->Forward().y, 0.0f, 1e-4f);                           // rolled about its own z
  EXPECT_NEAR(c->Forward().x, 1.0f, 1e-4f);

  const glm::quat to = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  Tm.LocalRotateQuaternion(A, to, 0.5f);
  Run(0.5f);
  EXPECT_NEAR(glm::abs(glm::dot(A->LocalRotation(), to)), 1.0f, 1e-5f);
}

TEST_F(TweenFixture, WorldMoveFollowsTheParent) {
  Node* child = Scn.CreateNode("child", A);
  A->SetPosition({10.0f, 0.0f, 0.0f});
  A->SetLocalScale(2.0f);
  Tm.Move(child, {12.0f, 4.0f, 0.0f}, 0.5f);
  Run(0.5f);
  EXPECT_NEAR(child->Position().x, 12.0f, 1e-5f);
  EXPECT_NEAR(child->Position().y, 4.0f, 1e-5f);
  // Local x is (12 - 10) / 2 = 1: the world target is converted through the parent's offset and
  // scale.
  EXPECT_NEAR(child->LocalPosition().x, 1.0f, 1e-5f);
}

TEST_F(TweenFixture, PausePlayBackwardsAndKeptTweens) {
  int completed = 0;
  Tween t = Tm.MoveX(A, 2.0f, 0.5f).SetEase(Ease::Linear).SetAutoKill(false).OnComplete([&] { ++completed; });
  Run(0.25f);
  t.Pause();
  EXPECT_FALSE(t.IsPlaying());
  Run(0.5f);
  // Half a second has gone by, but the paused tween still stands where it was at 0.25 s.
  EXPECT_FLOAT_EQ(A->Position().x, 1.0f);
  t.Play();
  Run(0.5f);
  EXPECT_EQ(A->Position().x, 2.0f);
  EXPECT_TRUE(t.IsActive());  // kept, paused at its end
  EXPECT_TRUE(t.IsComplete());
  EXPECT_FALSE(t.IsPlaying());
  t.PlayBackwards();
  Run(0.25f);
  EXPECT_FLOAT_EQ(A->Position().x, 1.0f);
  // More time than is left: the tween stops at its start and stays alive, paused, because
  // auto-kill is off.
  Run(0.5f);
  EXPECT_EQ(A->Position().x, 0.0f);
  EXPECT_FALSE(t.IsPlaying());
  EXPECT_TRUE(t.IsActive());
  t.Restart();
  Run(0.5f);
  EXPECT_EQ(A->Position().x, 2.0f);
  // One completion from the first run and one after Restart; arriving back at the start does not
  // count.
  EXPECT_EQ(completed, 2);
  // Applies immediately without a tick: 0.125 of 0.5 s is a quarter, so x is 0.5.
  t.Goto(0.125f);
  EXPECT_FLOAT_EQ(A->Position().x, 0.5f);
  t.Kill();
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenFixture, TweensOfADestroyedNodeAreKilledBeforeTheNodeGoes) {
  Node* child = Scn.CreateNode("child", A);
  int killed = 0;
  Tween t = Tm.LocalMoveX(child, 5.0f, 1.0f).OnKill([&] { ++killed; });
  Sequence s = Tm.CreateSequence();
  // Only the first entry targets the child, but losing it ends the whole sequence, including the
  // move on B.
  s.Append(Tm.LocalScale(child, 2.0f, 1.0f)).Append(Tm.MoveX(B, 1.0f, 1.0f));
  Run(0.25f);
  Scn.Destroy(A);  // the child goes with its parent
  Run(0.25f);
  EXPECT_FALSE(t.IsActive());
  EXPECT_FALSE(s.IsActive());
  EXPECT_EQ(killed, 1);
  EXPECT_EQ(Tm.ActiveCount(), 0u);
  // More frames after the destruction, so a tween still holding the node would be caught touching
  // it.
  Run(1.0f);
}

TEST_F(TweenFixture, NullTargetsGiveInertHandles) {
  // Setters can be chained on the inert handle as usual, so callers need no check before
  // configuring it.
  Tween t = Tm.MoveX(nullptr, 1.0f, 1.0f).SetLoops(3);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(Tm.ActiveCount(), 0u);
}
