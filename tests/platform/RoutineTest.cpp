#include <gtest/gtest.h>

#include "platform/core/Scene.h"

using namespace engine;

namespace {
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
  s.Tick(1.0f / 60);
  EXPECT_EQ(p->Steps, 3);
  EXPECT_FALSE(p->IsRoutineRunning(h));
}

TEST(Routine, StopsWhenNodeIsDeactivated) {
  Scene s;
  Node* parent = s.CreateNode("parent");
  auto* p = s.CreateNode("child", parent)->AddComponent<Probe>();
  auto h = p->StartRoutine(p->Outer());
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
