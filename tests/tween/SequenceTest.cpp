/*
 * Plays tween sequences in a real scene with fixed frame steps and checks node transforms,
 * callback order and handle state at chosen times. Each test lays out its timeline first, because
 * a sequence that has started takes no more entries, and then alternates between running frames
 * and reading the nodes. Frames advance only through the fixture's Run or a direct tick, so a
 * check sees the state left by the last frame or by a direct call such as Complete or Goto. Most
 * events are placed on whole frames, so many values can be compared exactly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/tween/TweenManager.h"

using namespace engine;

namespace {

// A sixteenth has an exact binary form, so sixteen steps add up to one second with no rounding
// error.
constexpr float STEP = 1.0f / 16.0f;

// Members are initialised in the order they are declared: the scene has to come first, because the
// manager and both nodes are taken from it. GoogleTest builds a new fixture for each test, so
// nodes, tweens and log start fresh.
struct SequenceFixture : ::testing::Test {
  Scene Scn;
  TweenManager& Tm = Tweens(Scn);
  Node* A = Scn.CreateNode("A");
  Node* B = Scn.CreateNode("B");
  std::vector<std::string> Log;

  void Run(float seconds) {
    // Adding 0.5 before the cast rounds to the nearest frame count: 0.375 s gives 6.5, cut to 6
    // frames. A time that is not a multiple of the step is therefore rounded, not played exactly.
    const int frames = static_cast<int>(seconds / STEP + 0.5f);
    for (int i = 0; i < frames; ++i) Scn.Tick(STEP);
  }
  // The callback keeps only the fixture pointer and the bare character pointer, so the text must
  // outlive the tween; string literals do.
  TweenCallback Note(const char* what) {
    return [this, what] { Log.emplace_back(what); };
  }
};

using Strings = std::vector<std::string>;

}  // namespace

// Append places an entry at the current end, Join beside the entry appended before it, and Insert
// at an absolute time. The inserted entries end before 1.25, so they do not lengthen the sequence:
// 0.5 + 0.25 + 0.5 = 1.25.
TEST_F(SequenceFixture, AppendJoinInsertIntervalAndCallbacksKeepTheirTimes) {
  Sequence s = Tm.CreateSequence();
  s.Append(Tm.MoveX(A, 1.0f, 0.5f).SetEase(Ease::Linear).OnComplete(Note("A")))          // 0 .. 0.5
      .Join(Tm.LocalScaleX(A, 2.0f, 0.25f).SetEase(Ease::Linear).OnComplete(Note("B")))  // 0 .. 0.25
      .AppendInterval(0.25f)                                                             // to 0.75
      .AppendCallback(Note("cb"))                                                        // at 0.75
      .Append(Tm.MoveY(A, 1.0f, 0.5f).SetEase(Ease::Linear).OnStart(Note("C")))          // 0.75 .. 1.25
      .Insert(0.125f, Tm.MoveZ(B, 1.0f, 0.25f).SetEase(Ease::Linear))                    // 0.125 .. 0.375
      .InsertCallback(0.25f, Note("mid"))
      .OnComplete(Note("done"));
  EXPECT_FLOAT_EQ(s.Duration(), 1.25f);
  EXPECT_EQ(Tm.ActiveCount(), 1u);  // the children are driven by the sequence

  Run(0.25f);
  EXPECT_FLOAT_EQ(A->Position().x, 0.5f);
  EXPECT_EQ(A->LocalScale().x, 2.0f);
  EXPECT_FLOAT_EQ(B->Position().z, 0.5f);
  // The end of the scale tween and the inserted callback both fall at 0.25; the tween's completion
  // is logged first.
  EXPECT_EQ(Log, (Strings{"B", "mid"}));
  Run(0.25f);
  EXPECT_EQ(A->Position().x, 1.0f);
  // Moved by someone else before the last tween starts: it starts from here.
  A->SetPosition({1.0f, 5.0f, 0.0f});
  Run(0.25f);
  // The callback and the start of the Y move share the time 0.75 and fire in the order they were
  // appended. The move has read its start value but played no time yet, so y is still 5.
  EXPECT_EQ(Log, (Strings{"B", "mid", "A", "cb", "C"}));
  EXPECT_EQ(A->Position().y, 5.0f);
  Run(0.25f);
  // Halfway from the start value 5 to the target 1: 5 - 4 * 0.5 = 3.
  EXPECT_FLOAT_EQ(A->Position().y, 3.0f);
  Run(0.25f);
  EXPECT_EQ(A->Position().y, 1.0f);
  EXPECT_EQ(Log, (Strings{"B", "mid", "A", "cb", "C", "done"}));
  EXPECT_FALSE(s.IsActive());
  // Frames after the end show that no callback fires a second time.
  Run(0.5f);
  EXPECT_EQ(Log.size(), 6u);
  EXPECT_EQ(Tm.ActiveCount(), 0u);
}

// A child's delay turns into empty time before it, and Join lines up with the delayed start, not
// with the start of that gap. Prepending 0.25 s then shifts both moves to 0.5 .. 0.75.
TEST_F(SequenceFixture, DelaysBecomeGapsAndPrependShiftsTheTimeline) {
  Sequence s = Tm.CreateSequence();
  s.Append(Tm.MoveX(A, 1.0f, 0.25f).SetEase(Ease::Linear).SetDelay(0.25f))  // 0.25 .. 0.5
      .Join(Tm.MoveY(A, 1.0f, 0.25f).SetEase(Ease::Linear))                 // with it
      .Prepend(Tm.MoveZ(A, 1.0f, 0.25f).SetEase(Ease::Linear));             // 0 .. 0.25, the rest later
  EXPECT_FLOAT_EQ(s.Duration(), 0.75f);
  Run(0.25f);
  EXPECT_EQ(A->Position(), glm::vec3(0.0f, 0.0f, 1.0f));
  // At 0.625 both moves are 0.125 into their 0.25 s and stand at 0.5. Had y joined at the start of
  // the gap, it would already be at 1.
  Run(0.375f);
  EXPECT_FLOAT_EQ(A->Position().x, 0.5f);
  EXPECT_FLOAT_EQ(A->Position().y, 0.5f);
  Run(0.125f);
  EXPECT_EQ(A->Position(), glm::vec3(1.0f));
}

TEST_F(SequenceFixture, RestartLoopsReplayChildrenAndCallbacks) {
  int calls = 0, completed = 0;
  Sequence s = Tm.CreateSequence();
  s.Append(Tm.MoveX(A, 1.0f, 0.25f).SetEase(Ease::Linear)).AppendCallback([&] { ++calls; }).SetLoops(2).OnComplete([&] {
    ++completed;
  });
  // A frame that lands exactly on the loop's end shows the end value; the jump back to the start
  // only becomes visible with later time.
  Run(0.25f);
  EXPECT_EQ(A->Position().x, 1.0f);
  EXPECT_EQ(calls, 1);
  Run(0.125f);
  EXPECT_FLOAT_EQ(A->Position().x, 0.5f);  // back to the start, halfway again
  Run(0.125f);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceFixture, YoyoLoopsPlayTheTimelineBackwards) {
  int calls = 0;
  Sequence s = Tm.CreateSequence();
  s.Append(Tm.LocalMoveX(B, 2.0f, 0.5f).SetEase(Ease::Linear))
      .InsertCallback(0.25f, [&] { ++calls; })
      .SetLoops(2, LoopType::Yoyo);
  Run(0.5f);
  EXPECT_EQ(B->LocalPosition().x, 2.0f);
  EXPECT_EQ(calls, 1);
  // A quarter of the way back: 2 - 2 * 0.25 = 1.5.
  Run(0.125f);
  EXPECT_FLOAT_EQ(B->LocalPosition().x, 1.5f);
  Run(0.375f);
  EXPECT_EQ(B->LocalPosition().x, 0.0f);
  EXPECT_EQ(calls, 2);  // passed again on the way back
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceFixture, NestedLoopsAndTheSequencesOwnEase) {
  Sequence s = Tm.CreateSequence();
  // Two yoyo passes of 0.25 s fill 0.5 s and bring x back to 0. One pass of the endless child adds
  // another 0.5 s, which keeps the total finite at 1.
  s.Append(Tm.MoveX(A, 1.0f, 0.25f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo))
      .Append(Tm.MoveY(A, 1.0f, 0.5f).SetEase(Ease::Linear).SetLoops(-1));  // endless counts once
  EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
  Run(0.25f);
  EXPECT_EQ(A->Position().x, 1.0f);
  Run(0.25f);
  EXPECT_EQ(A->Position().x, 0.0f);
  Run(0.5f);
  EXPECT_EQ(A->Position().y, 1.0f);
  EXPECT_FALSE(s.IsActive());

  // The sequence's ease maps time onto its timeline.
  Sequence eased = Tm.CreateSequence();
  eased.Append(Tm.MoveZ(B, 1.0f, 1.0f).SetEase(Ease::Linear)).SetEase(Ease::OutQuad);
  // Out-quad at half time gives 1 - 0.5 * 0.5 = 0.75, so the timeline stands at 0.75 s and the
  // linear child at 0.75.
  Run(0.5f);
  EXPECT_FLOAT_EQ(B->Position().z, 0.75f);
}

TEST_F(SequenceFixture, KillingTheSequenceKillsItsChildrenAndAChildAlone) {
  int childKilled = 0;
  // The child handles are kept so that their state can still be read after the sequence has taken
  // them over.
  Tween x = Tm.MoveX(A, 1.0f, 1.0f).SetEase(Ease::Linear);
  Tween y = Tm.MoveY(A, 1.0f, 1.0f).SetEase(Ease::Linear).OnKill([&] { ++childKilled; });
  Sequence s = Tm.CreateSequence();
  s.Append(x).Join(y);
  EXPECT_TRUE(x.IsNested());
  Run(0.5f);
  EXPECT_TRUE(x.IsPlaying());
  x.Pause();  // play controls of a nested tween do nothing
  x.Kill();   // but a kill stops that tween
  EXPECT_FALSE(x.IsActive());
  // Only x has stopped: it stays at 0.5, where it was killed, while its sibling goes on to 0.75.
  Run(0.25f);
  EXPECT_FLOAT_EQ(A->Position().x, 0.5f);
  EXPECT_FLOAT_EQ(A->Position().y, 0.75f);
  s.Kill();
  EXPECT_FALSE(y.IsActive());
  EXPECT_EQ(childKilled, 1);
  Run(0.25f);
  EXPECT_FLOAT_EQ(A->Position().y, 0.75f);
}

TEST_F(SequenceFixture, OnlyFreshTweensJoinAndOnlyBeforeTheStart) {
  Sequence s = Tm.CreateSequence();
  s.Append(Tm.MoveX(A, 1.0f, 1.0f));
  Run(STEP);
  Tween late = Tm.MoveY(A, 1.0f, 0.25f).SetEase(Ease::Linear);
  // The frame above has started the sequence, so all three additions are refused and the duration
  // stays 1. The refused callback would fail the test if it ever ran, and the refused tween plays
  // by itself.
  s.Append(late).AppendInterval(5.0f).AppendCallback([] { FAIL() << "added after the start"; });
  EXPECT_FALSE(late.IsNested());
  EXPECT_FLOAT_EQ(s.Duration(), 1.0f);

  Sequence other = Tm.CreateSequence();
  other.Append(s).Append(other).Append(Tween());  // running, itself, nothing
  // When it is offered to the other sequence below, this tween has already run for a frame, and
  // that sequence, still empty, has had its first update.
  Tween running = Tm.MoveZ(B, 1.0f, 0.5f);
  Run(STEP);
  other.Append(running);
  EXPECT_FALSE(running.IsNested());
  EXPECT_FALSE(s.IsNested());
  Run(0.25f);
  EXPECT_EQ(A->Position().y, 1.0f);  // played on its own
  Run(1.0f);
  EXPECT_FALSE(s.IsActive());
  EXPECT_FALSE(other.IsActive());  // empty: gone at its first update
}

TEST_F(SequenceFixture, CompletingJumpsToTheEndAndSkipsTimelineCallbacksUnlessAsked) {
  struct Counts {
    int Callback = 0, Child = 0, Done = 0;
  };
  // The callbacks hold the counters by reference, so each Counts object must outlive the sequence
  // built with it.
  auto build = [this](Counts& c) {
    Sequence s = Tm.CreateSequence();
    s.Append(Tm.MoveX(A, 1.0f, 0.5f).OnComplete([&c] { ++c.Child; }))
        .AppendCallback([&c] { ++c.Callback; })
        .Append(Tm.MoveY(A, 2.0f, 0.5f))
        .OnComplete([&c] { ++c.Done; });
    return s;
  };
  Counts plain;
  Sequence s = build(plain);
  Run(0.125f);
  // At 0.125 s the Y move has not begun, yet completing still takes it to its end value 2 and
  // fires the first child's completion.
  s.Complete();
  EXPECT_EQ(A->Position(), glm::vec3(1.0f, 2.0f, 0.0f));
  EXPECT_EQ(plain.Callback, 0);
  EXPECT_EQ(plain.Child, 1);
  EXPECT_EQ(plain.Done, 1);
  EXPECT_FALSE(s.IsActive());

  // Without this reset the position check below would pass on values left by the previous
  // sequence.
  A->SetPosition(glm::vec3(0.0f));
  Counts with;
  Sequence t = build(with);
  // Completed before its first frame, the sequence still plays out fully, and the argument lets
  // the timeline callback fire.
  t.Complete(true);
  EXPECT_EQ(with.Callback, 1);
  EXPECT_EQ(with.Done, 1);
  EXPECT_EQ(A->Position(), glm::vec3(1.0f, 2.0f, 0.0f));

  A->SetPosition(glm::vec3(0.0f));
  Counts killed;
  build(killed);
  Run(0.25f);
  // Two child moves target A, but the sequence holding them counts as one kill.
  EXPECT_EQ(Tm.Kill(A, true), 1);
  EXPECT_EQ(killed.Done, 1);
  EXPECT_EQ(A->Position(), glm::vec3(1.0f, 2.0f, 0.0f));
}

TEST_F(SequenceFixture, KillByTargetReachesIntoNestedSequences) {
  Sequence inner = Tm.CreateSequence();
  inner.Append(Tm.MoveX(A, 1.0f, 0.25f));
  Sequence outer = Tm.CreateSequence();
  outer.Append(Tm.MoveX(B, 1.0f, 0.25f)).Append(inner);
  int key = 0;
  Sequence keyed = Tm.CreateSequence();
  keyed.AppendInterval(1.0f).AppendCallback([] { FAIL() << "killed sequence called back"; }).SetTarget(&key);
  Run(0.125f);
  EXPECT_TRUE(Tm.IsTweening(A));
  // The only tween on A sits two levels down. Killing it takes down the inner and the outer
  // sequence, which together count as one.
  EXPECT_EQ(Tm.Kill(A), 1);
  EXPECT_FALSE(outer.IsActive());
  EXPECT_FALSE(inner.IsActive());
  const float bx = B->Position().x;
  EXPECT_EQ(Tm.Kill(&key), 1);
  Run(1.0f);
  EXPECT_EQ(B->Position().x, bx);  // the sibling of the killed tween stopped too
  EXPECT_EQ(Tm.ActiveCount(), 0u);
}

TEST_F(SequenceFixture, ACallbackMayKillItsOwnSequenceMidUpdate) {
  Sequence s = Tm.CreateSequence();
  // The kill comes from a child's completion callback, in the middle of the sequence's own update.
  // x has already been written as exactly 1 by then, and the entries after it must not run.
  s.Append(Tm.MoveX(A, 1.0f, 0.25f).OnComplete([&] { s.Kill(); }))
      .AppendCallback([] { FAIL() << "ran after the kill"; })
      .Append(Tm.MoveY(A, 1.0f, 0.25f));
  // A callback that builds a new sequence while the old one runs.
  Sequence made;
  Sequence maker = Tm.CreateSequence();
  // The new sequence is stored in a variable declared outside, so the test can check that it was
  // played to its end although it was created during an update.
  maker.AppendCallback([&] {
    made = Tm.CreateSequence();
    made.Append(Tm.MoveZ(B, 1.0f, 0.25f).SetEase(Ease::Linear));
  });
  Run(1.0f);
  EXPECT_FALSE(s.IsActive());
  EXPECT_EQ(A->Position().x, 1.0f);
  EXPECT_EQ(A->Position().y, 0.0f);
  EXPECT_EQ(B->Position().z, 1.0f);
  EXPECT_FALSE(made.IsActive());
}

TEST_F(SequenceFixture, EmptyAndCallbackOnlySequences) {
  int calls = 0;
  Sequence empty = Tm.CreateSequence();
  // A sequence made only of callbacks has no length, but it still fires them on its first tick
  // before it ends.
  Sequence only = Tm.CreateSequence();
  only.AppendCallback([&] { ++calls; });
  Scn.Tick(STEP);
  EXPECT_FALSE(empty.IsActive());
  EXPECT_FALSE(only.IsActive());
  EXPECT_EQ(calls, 1);
}

TEST_F(SequenceFixture, DelayedUnscaledSequenceRunsWhileTheGameIsPaused) {
  Scn.GetTime().TimeScale = 0.0f;
  int calls = 0;
  Sequence s = Tm.CreateSequence();
  s.Append(Tm.LocalScale(A, 0.0f, 0.25f)).AppendCallback([&] { ++calls; }).SetDelay(0.25f).SetUnscaled();
  // The first 0.25 s are used up by the delay, counted in unscaled time, so the scale is still
  // untouched.
  Run(0.25f);
  EXPECT_EQ(A->LocalScale(), glm::vec3(1.0f));
  Run(0.25f);
  EXPECT_EQ(A->LocalScale(), glm::vec3(0.0f));
  EXPECT_EQ(calls, 1);
}

TEST_F(SequenceFixture, KeptSequencePlaysForwardsAndBackwards) {
  int calls = 0;
  Sequence s = Tm.CreateSequence();
  s.Append(Tm.LocalMoveY(A, 750.0f, 0.25f).SetEase(Ease::Linear))
      .InsertCallback(0.125f, [&] { ++calls; })
      .SetAutoKill(false);
  s.Pause();
  Run(0.5f);
  EXPECT_EQ(A->LocalPosition().y, 0.0f);
  s.PlayForward();
  Run(0.25f);
  EXPECT_EQ(A->LocalPosition().y, 750.0f);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(s.IsActive());
  s.PlayBackwards();
  // One frame back leaves 0.1875 of 0.25 s: 750 * 0.75 = 562.5.
  Run(0.0625f);
  EXPECT_FLOAT_EQ(A->LocalPosition().y, 562.5f);
  Run(0.25f);
  EXPECT_EQ(A->LocalPosition().y, 0.0f);
  // This differs from the returning pass of a yoyo loop, which does fire them. The next forward
  // run passes the callback again and brings the count to 2.
  EXPECT_EQ(calls, 1);  // timeline callbacks do not fire backwards
  s.PlayForward();
  Run(0.25f);
  EXPECT_EQ(A->LocalPosition().y, 750.0f);
  EXPECT_EQ(calls, 2);
}

// Entries at the head of the timeline that have ended are passed over while the
// sequence plays on; each new loop and each jump back must bring them back into
// play. Here the first entry (A, a quarter second) ends long before the one
// joined with it (B, a second), and a callback sits at the end of B.
TEST_F(SequenceFixture, EndedEntriesComeBackWithEveryLoopAndJumpBack) {
  int calls = 0;
  Sequence s = Tm.CreateSequence();
  // One loop lasts 1.5 s: B's move fills the first second and A's rise the last half, with the
  // callback between them at 1.0.
  s.Append(Tm.MoveX(A, 1.0f, 0.25f).SetEase(Ease::Linear))
      .Join(Tm.MoveX(B, 1.0f, 1.0f).SetEase(Ease::Linear))
      .AppendCallback([&] { ++calls; })
      .Append(Tm.MoveY(A, 1.0f, 0.5f).SetEase(Ease::Linear))
      .SetLoops(3)
      .SetAutoKill(false);
  for (int loop = 0; loop < 3; ++loop) {
    SCOPED_TRACE(loop);
    Run(0.125f);
    EXPECT_FLOAT_EQ(A->Position().x, 0.5f);
    EXPECT_FLOAT_EQ(A->Position().y, 0.0f);
    // This brings the loop to 1.25 s, halfway through the rise that began at 1.0, so y is 0.5.
    Run(0.875f + 0.25f);  // A's move and B's have ended, A rises
    EXPECT_EQ(A->Position().x, 1.0f);
    EXPECT_EQ(B->Position().x, 1.0f);
    EXPECT_FLOAT_EQ(A->Position().y, 0.5f);
    EXPECT_EQ(calls, loop + 1);
    Run(0.25f);
  }
  EXPECT_EQ(calls, 3);
  // The jump applies at once, without a tick: 0.0625 s is a quarter of A's move and a sixteenth of
  // B's. With true as the second argument the sequence plays on, as the next frame shows.
  s.Goto(0.0625f, true);
  EXPECT_FLOAT_EQ(A->Position().x, 0.25f);
  EXPECT_FLOAT_EQ(B->Position().x, 0.0625f);
  Run(0.0625f);
  EXPECT_FLOAT_EQ(A->Position().x, 0.5f);
  EXPECT_FLOAT_EQ(B->Position().x, 0.125f);
}
