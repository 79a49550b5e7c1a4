/*
 * Drives routines frame by frame through Scene::Tick and checks when they resume, what ends them
 * and what their handles mean afterwards. StartRoutine runs a routine at once up to its first
 * wait; later ticks resume it when that wait is over. The probe components count steps, runs and
 * destroyed coroutine frames, so the tests read progress from plain counters.
 */
#include <gtest/gtest.h>

#include "platform/core/Scene.h"

using namespace engine;

namespace {
// Steps shows how far a routine got: Count adds 1 at each of its three stages and Outer adds 100
// once the Count it awaits has finished, so 103 means both ran to their end.
struct Probe : Component {
  int Steps = 0;
  Routine Count(float wait) {
    ++Steps;
    co_await WaitForSeconds(wait);
    ++Steps;
    co_await NextFrame();
    ++Steps;
  }
  Routine Outer() {
    co_await Count(0.1f);
    Steps += 100;
  }
};
}  // namespace

TEST(Routine, RunsToFirstWaitThenResumesAfterTheWait) {
  Scene s;
  auto* p = s.CreateNode("n")->AddComponent<Probe>();
  auto h = p->StartRoutine(p->Count(0.05f));
  EXPECT_EQ(p->Steps, 1);
  EXPECT_TRUE(p->IsRoutineRunning(h));
  s.Tick(1.0f / 60);  // 0.0167
  s.Tick(1.0f / 60);  // 0.033
  EXPECT_EQ(p->Steps, 1);
  s.Tick(1.0f / 60);  // 0.05: the wait is over
  EXPECT_EQ(p->Steps, 2);
  // The third tick stopped at NextFrame, so the last step needs a fourth; the routine then ends
  // and its handle no longer counts as running.
  s.Tick(1.0f / 60);
  EXPECT_EQ(p->Steps, 3);
  EXPECT_FALSE(p->IsRoutineRunning(h));
}

TEST(Routine, StopsWhenNodeIsDeactivated) {
  Scene s;
  Node* parent = s.CreateNode("parent");
  auto* p = s.CreateNode("child", parent)->AddComponent<Probe>();
  auto h = p->StartRoutine(p->Outer());
  // Deactivating the parent also stops routines on its child. Steps is already 1 from the start,
  // and 30 ticks (0.5 s, well past the 0.1 s wait) after reactivation must add nothing.
  parent->SetActive(false);
  EXPECT_FALSE(p->IsRoutineRunning(h));
  parent->SetActive(true);
  for (int i = 0; i < 30; ++i) s.Tick(1.0f / 60);
  EXPECT_EQ(p->Steps, 1);
}

TEST(Routine, NestedRoutineRunsInlineThenParentContinues) {
  Scene s;
  auto* p = s.CreateNode("n")->AddComponent<Probe>();
  p->StartRoutine(p->Outer());
  for (int i = 0; i < 30; ++i) s.Tick(1.0f / 60);
  EXPECT_EQ(p->Steps, 103);
}

namespace {
// Lives as a local in a coroutine frame, so its destructor counts the frame's end even when the
// routine is destroyed while suspended.
struct Guard {
  int* Count;
  explicit Guard(int* c) : Count(c) {}
  ~Guard() { ++*Count; }
};

struct Stopper : Component {
  int Runs = 0;
  int Destroyed = 0;
  bool Flag = false;
  // Set by the test from StartRoutine's result. StopsItself reads it only after its first wait,
  // when the assignment is done.
  RoutineHandle Self;
  Routine Child() {
    Guard g(&Destroyed);
    for (;;) co_await NextFrame();
  }
  Routine Parent() {
    Guard g(&Destroyed);
    co_await Child();
  }
  Routine StopsItself() {
    ++Runs;
    co_await NextFrame();
    StopRoutine(Self);
    ++Runs;  // still runs to the next wait, like the engine the game was made for
    co_await NextFrame();
    ++Runs;
  }
  Routine Until() {
    co_await WaitUntil([this] { return Flag; });
    ++Runs;
  }
  Routine Forever() {
    for (;;) {
      co_await WaitForSeconds(0.01f);
      ++Runs;
    }
  }
};
}  // namespace

TEST(Routine, StoppingAParentDestroysItsAwaitedChild) {
  Scene s;
  auto* p = s.CreateNode("n")->AddComponent<Stopper>();
  auto h = p->StartRoutine(p->Parent());
  s.Tick(0.016f);
  EXPECT_EQ(p->Destroyed, 0);
  // Both Parent and the Child it awaits hold a Guard, and Child never ends by itself, so a count
  // of 2 shows that the stop freed both frames. The handle passed in becomes invalid too.
  p->StopRoutine(h);
  EXPECT_EQ(p->Destroyed, 2);
  EXPECT_FALSE(h.Valid());
}

TEST(Routine, ARoutineStoppingItselfEndsAtItsNextWait) {
  Scene s;
  auto* p = s.CreateNode("n")->AddComponent<Stopper>();
  p->Self = p->StartRoutine(p->StopsItself());
  for (int i = 0; i < 5; ++i) s.Tick(0.016f);
  // One run before the first wait and one after StopRoutine; the third would need a resume from
  // the wait that follows the stop.
  EXPECT_EQ(p->Runs, 2);
  EXPECT_EQ(s.Routines().RunningCount(), 0u);
}

TEST(Routine, WaitUntilResumesOnTheFrameAfterTheConditionHolds) {
  Scene s;
  auto* p = s.CreateNode("n")->AddComponent<Stopper>();
  p->StartRoutine(p->Until());
  s.Tick(0.016f);
  EXPECT_EQ(p->Runs, 0);
  p->Flag = true;
  // A tick tests the condition and resumes the routine in the same go, so one tick after the flag
  // is set is enough.
  s.Tick(0.016f);
  EXPECT_EQ(p->Runs, 1);
}

TEST(Routine, StaleHandleNeverStopsANewerRoutineInTheSameSlot) {
  Scene s;
  auto* p = s.CreateNode("n")->AddComponent<Stopper>();
  auto old = p->StartRoutine(p->Forever());
  // StopRoutine invalidates the handle it is given, so only a copy still names the old slot.
  RoutineHandle copy = old;
  p->StopRoutine(old);
  auto fresh = p->StartRoutine(p->Forever());
  EXPECT_EQ(fresh.Index, copy.Index);  // the slot is reused...
  p->StopRoutine(copy);                // ...but the stale handle does nothing
  EXPECT_TRUE(p->IsRoutineRunning(fresh));
}

TEST(Routine, InactiveNodeCannotStartRoutines) {
  Scene s;
  Node* n = s.CreateNode("n");
  auto* p = n->AddComponent<Stopper>();
  n->SetActive(false);
  // StartRoutine still returns a handle here, but one that does not count as running.
  EXPECT_FALSE(p->IsRoutineRunning(p->StartRoutine(p->Forever())));
}

TEST(Routine, StopAllStopsOnlyTheOwnersRoutines) {
  Scene s;
  auto* a = s.CreateNode("a")->AddComponent<Stopper>();
  auto* b = s.CreateNode("b")->AddComponent<Stopper>();
  a->StartRoutine(a->Forever());
  a->StartRoutine(a->Forever());
  auto hb = b->StartRoutine(b->Forever());
  a->StopAllRoutines();
  EXPECT_EQ(s.Routines().RunningCount(), 1u);
  EXPECT_TRUE(b->IsRoutineRunning(hb));
}

// Stopping all of a component's routines finds the one left whichever of them
// it started last, and never touches another component's routine that took the
// freed slot of one of its own.
TEST(Routine, StopAllFindsTheLastRoutineWhereverItIs) {
  struct Case {
    const char* Name;
    bool StopLastFirst;  // the later routine ends, the earlier one is left
    bool SlotTakenByOther;
  };
  for (const Case c : {Case{"only one", false, false}, Case{"the earlier one left", true, false},
                       Case{"its slot reused by another", true, true}}) {
    Scene s;
    auto* a = s.CreateNode("a")->AddComponent<Stopper>();
    auto* b = s.CreateNode("b")->AddComponent<Stopper>();
    auto first = a->StartRoutine(a->Forever());
    RoutineHandle other{};
    if (c.StopLastFirst) {
      // Once this later routine is stopped, a's most recent start no longer leads to a live
      // routine, and StopAllRoutines must still find the first.
      auto second = a->StartRoutine(a->Forever());
      // Saved before the stop, which invalidates the handle.
      const std::uint32_t secondSlot = second.Index;
      a->StopRoutine(second);
      if (c.SlotTakenByOther) {
        other = b->StartRoutine(b->Forever());
        EXPECT_EQ(other.Index, secondSlot) << c.Name;
      }
    }
    a->StopAllRoutines();
    EXPECT_FALSE(a->IsRoutineRunning(first)) << c.Name;
    // The one routine left in the third case is b's, in the slot a's second routine gave up.
    EXPECT_EQ(s.Routines().RunningCount(), c.SlotTakenByOther ? 1u : 0u) << c.Name;
    if (c.SlotTakenByOther) {
      EXPECT_TRUE(b->IsRoutineRunning(other)) << c.Name;
    }
  }
}
