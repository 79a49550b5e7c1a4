// The frame loops visit only active, enabled components. These cases pin down
// that skipping the rest changes nothing a full check of every component would
// do: changes made during Update count in the same loop, activity follows the
// hierarchy, and destroyed components leave no trace; the walk over active
// components alone (the renderer's) sees the same ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <vector>

#include "platform/core/Scene.h"

using namespace engine;

namespace {
// No hooks at all, as a renderer or a collider.
struct Hookless : Component {};

struct Counter : Component {
  int Updates = 0;
  int Lates = 0;
  int Fixed = 0;
  void Update() override { ++Updates; }
  void LateUpdate() override { ++Lates; }
  void FixedUpdate() override { ++Fixed; }
};

// Runs a change on another component from inside its own Update.
struct Toggler : Component {
  Component* Target = nullptr;
  Node* TargetNode = nullptr;
  bool EnableTarget = false;
  bool ActivateNode = false;
  void Update() override {
    if (Target) Target->SetEnabled(EnableTarget);
    if (TargetNode) TargetNode->SetActive(ActivateNode);
  }
};

struct Looper : Component {
  int Runs = 0;
  Routine Loop() {
    for (;;) {
      co_await NextFrame();
      ++Runs;
    }
  }
};

// Starts a routine from OnDisable, while its node still counts as active.
struct DisableStarter : Component {
  int* Runs = nullptr;
  Routine Later(int* runs) {
    co_await NextFrame();
    ++*runs;
  }
  void OnDisable() override { StartRoutine(Later(Runs)); }
};
}  // namespace

TEST(SceneLiveSet, ChangesMadeDuringUpdateCountInTheSameLoop) {
  struct Case {
    const char* Name;
    bool TogglerFirst;  // the toggler updates before its target
    bool TargetStartsEnabled;
    bool Enable;
    int TargetUpdates;  // in the frame of the change
  };
  const Case cases[] = {
      {"enabled further on: updates now", true, false, true, 1},
      {"disabled further on: skipped now", true, true, false, 0},
      {"enabled behind: next frame only", false, false, true, 0},
      {"disabled behind: already updated", false, true, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Scene s;
    Toggler* t = nullptr;
    Counter* target = nullptr;
    if (c.TogglerFirst) t = s.CreateNode("t")->AddComponent<Toggler>();
    target = s.CreateNode("target")->AddComponent<Counter>();
    if (!c.TogglerFirst) t = s.CreateNode("t")->AddComponent<Toggler>();
    target->SetEnabled(c.TargetStartsEnabled);
    t->Target = target;
    t->EnableTarget = c.Enable;
    s.Tick(1.0f / 60);
    EXPECT_EQ(target->Updates, c.TargetUpdates);
    // LateUpdate runs after every Update, so it always sees the new state.
    EXPECT_EQ(target->Lates, c.Enable ? 1 : 0);
  }
}

TEST(SceneLiveSet, NodeActivatedDuringUpdateUpdatesItsComponentsFurtherOn) {
  Scene s;
  auto* t = s.CreateNode("t")->AddComponent<Toggler>();
  Node* parent = s.CreateNode("parent");
  auto* child = s.CreateNode("child", parent)->AddComponent<Counter>();
  parent->SetActive(false);
  t->TargetNode = parent;
  t->ActivateNode = true;
  s.Tick(1.0f / 60);
  EXPECT_EQ(child->Updates, 1);
  // A component disabled while its node rests stays out when the node comes back.
  t->TargetNode = nullptr;
  parent->SetActive(false);
  child->SetEnabled(false);
  parent->SetActive(true);
  s.Tick(1.0f / 60);
  EXPECT_EQ(child->Updates, 1);
  child->SetEnabled(true);
  s.Tick(1.0f / 60);
  EXPECT_EQ(child->Updates, 2);
}

// Random activity over several hundred components (many 64-slot words), with
// destructions that compact the list in between: every frame, exactly the
// components whose node is active in the hierarchy and that are enabled run.
TEST(SceneLiveSet, RandomActivityAndDestructionsMatchTheHierarchy) {
  Scene s;
  std::mt19937 rng(7);
  std::vector<Node*> groups;
  std::vector<Counter*> all;
  for (int g = 0; g < 10; ++g) {
    Node* group = s.CreateNode("group");
    groups.push_back(group);
    for (int i = 0; i < 50; ++i) {
      Node* n = s.CreateNode("n", group);
      all.push_back(n->AddComponent<Counter>());
      if (i % 3 == 0) all.push_back(n->AddComponent<Counter>());
      if (i % 2 == 0) n->AddComponent<Hookless>();
    }
  }
  std::vector<int> expected(all.size(), 0);
  std::vector<bool> gone(all.size(), false);
  for (int frame = 0; frame < 60; ++frame) {
    for (int k = 0; k < 40; ++k) {
      const std::size_t i = rng() % all.size();
      if (gone[i]) continue;
      switch (rng() % 4) {
        case 0:
          all[i]->SetEnabled(!all[i]->Enabled());
          break;
        case 1:
          all[i]->GetNode()->SetActive(!all[i]->GetNode()->ActiveSelf());
          break;
        case 2:
          groups[rng() % groups.size()]->SetActive(rng() % 2 == 0);
          break;
        default:
          if (frame % 10 == 5) {
            Node* n = all[i]->GetNode();
            for (std::size_t j = 0; j < all.size(); ++j)
              if (!gone[j] && all[j]->GetNode() == n) gone[j] = true;
            s.Destroy(n);
          }
      }
    }
    for (std::size_t i = 0; i < all.size(); ++i)
      if (!gone[i] && all[i]->IsActiveAndEnabled()) ++expected[i];
    s.Tick(1.0f / 60);
    for (std::size_t i = 0; i < all.size(); ++i) {
      if (gone[i]) continue;
      ASSERT_EQ(all[i]->Updates, expected[i]) << "component " << i << " frame " << frame;
      ASSERT_EQ(all[i]->Lates, expected[i]) << "component " << i << " frame " << frame;
    }
    // The active walk (the renderer's) sees exactly the active and enabled ones, hookless or not.
    std::vector<const Component*> active, walked;
    s.ForEachComponent([&](Component& c) {
      if (c.IsActiveAndEnabled()) active.push_back(&c);
    });
    s.ForEachActiveComponent([&](Component& c) { walked.push_back(&c); });
    ASSERT_EQ(walked, active) << "frame " << frame;
  }
  std::size_t destroyed = 0;
  for (bool g : gone) destroyed += g ? 1 : 0;
  EXPECT_GT(destroyed, 0u);
}

TEST(SceneLiveSet, FixedUpdateSkipsInactiveComponents) {
  Scene s;
  auto* on = s.CreateNode("on")->AddComponent<Counter>();
  auto* off = s.CreateNode("off")->AddComponent<Counter>();
  off->GetNode()->SetActive(false);
  for (int i = 0; i < 10; ++i) s.Tick(s.GetTime().FixedDeltaTime);
  EXPECT_GT(on->Fixed, 0);
  EXPECT_EQ(off->Fixed, 0);
}

TEST(SceneLiveSet, StoppingAllRoutinesOfOneOwnerLeavesTheOthersRunning) {
  Scene s;
  std::vector<Looper*> loopers;
  for (int i = 0; i < 300; ++i) loopers.push_back(s.CreateNode("l")->AddComponent<Looper>());
  for (Looper* l : loopers)
    for (int k = 0; k < 3; ++k) l->StartRoutine(l->Loop());
  s.Tick(1.0f / 60);
  loopers[150]->GetNode()->SetActive(false);
  loopers[299]->StopAllRoutines();
  s.Tick(1.0f / 60);
  EXPECT_EQ(s.Routines().RunningCount(), 298u * 3u);
  EXPECT_EQ(loopers[0]->Runs, 6);
  EXPECT_EQ(loopers[150]->Runs, 3);
  EXPECT_EQ(loopers[299]->Runs, 3);
  // Back in use, the object runs only what it starts in its new life.
  loopers[150]->GetNode()->SetActive(true);
  loopers[150]->StartRoutine(loopers[150]->Loop());
  s.Tick(1.0f / 60);
  EXPECT_EQ(loopers[150]->Runs, 4);
}

TEST(SceneLiveSet, ARoutineStartedInOnDisableDiesWithTheDestroyedComponent) {
  int runs = 0;
  {
    Scene s;
    auto* d = s.CreateNode("d")->AddComponent<DisableStarter>();
    d->Runs = &runs;
    s.Destroy(d->GetNode());
    s.Tick(1.0f / 60);
    EXPECT_EQ(s.Routines().RunningCount(), 0u);
    s.Tick(1.0f / 60);
    s.Tick(1.0f / 60);
  }
  EXPECT_EQ(runs, 0);
}

namespace {
int gCalls[6];
struct OnlyStart : Component {
  void Start() override { ++gCalls[0]; }
};
struct OnlyLate : Component {
  void LateUpdate() override { ++gCalls[1]; }
};
struct OnlyFixed : Component {
  void FixedUpdate() override { ++gCalls[2]; }
};
struct Base : Component {
  void Update() override { ++gCalls[3]; }
};
struct Derived : Base {};  // inherits the override
struct Other {
  virtual ~Other() = default;
  virtual void Hello() {}
  int Pad = 0;
};
struct Mixed : Other, Component {  // Component is not the first base
  void Update() override { ++gCalls[4]; }
};
struct Plain : Component {};
}  // namespace

// Components are called for exactly the hooks they have, inherited ones and
// ones reached through a second base included.
TEST(SceneLiveSet, EveryOverriddenHookRunsWhateverTheClassShape) {
  std::fill(std::begin(gCalls), std::end(gCalls), 0);
  Scene s;
  Node* n = s.CreateNode("n");
  n->AddComponent<OnlyStart>();
  n->AddComponent<OnlyLate>();
  n->AddComponent<OnlyFixed>();
  n->AddComponent<Derived>();
  n->AddComponent<Mixed>();
  n->AddComponent<Plain>();
  for (int i = 0; i < 5; ++i) s.Tick(s.GetTime().FixedDeltaTime);
  EXPECT_EQ(gCalls[0], 1);
  EXPECT_EQ(gCalls[1], 5);
  EXPECT_GE(gCalls[2], 4);
  EXPECT_EQ(gCalls[3], 5);
  EXPECT_EQ(gCalls[4], 5);
  // Deactivated and back, the hooks still run.
  n->SetActive(false);
  n->SetActive(true);
  s.Tick(s.GetTime().FixedDeltaTime);
  EXPECT_EQ(gCalls[0], 1);
  EXPECT_EQ(gCalls[1], 6);
  EXPECT_EQ(gCalls[3], 6);
  EXPECT_EQ(gCalls[4], 6);
}
