/*
 * Runs 1500 frames of random tween operations and compares the manager's live count with the state
 * of the collected handles. Each frame creates up to three tweens, performs one random operation
 * and ticks the scene; callbacks fired on the way perform further operations through the same
 * function. That function and the tween factory refer to each other, which is why one is declared
 * before the factory and filled in after it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/tween/TweenManager.h"

using namespace engine;

// Random creations, kills, completions, pauses and restarts, many of them from
// inside callbacks, must keep the bookkeeping exact: the handles still active and
// not nested are exactly the tweens the manager counts as live.
TEST(TweenStress, RandomOperationsFromCallbacksKeepTheBookkeepingExact) {
  Scene scn;
  TweenManager& tm = Tweens(scn);
  std::vector<Node*> nodes;
  for (int i = 0; i < 16; ++i) nodes.push_back(scn.CreateNode("n"));
  // With a fixed seed the generator yields the same numbers on every run, so a failure can be
  // repeated.
  std::mt19937 rng(1234);
  std::vector<Tween> handles;
  // Callbacks may add handles while a reference to an element is in use, and a reallocation would
  // leave that reference dangling. Additions stop at 19000, below this reserve.
  handles.reserve(20000);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  auto node = [&] { return nodes[static_cast<std::size_t>(pick(16))]; };
  // Needs at least one handle: with none, pick would take a remainder by zero.
  auto anyHandle = [&]() -> Tween& {
    return handles[static_cast<std::size_t>(pick(static_cast<int>(handles.size())))];
  };

  std::function<void()> act;  // what a callback does; set below
  auto make = [&]() -> Tween {
    // Durations run from 0.02 to 0.4 s.
    const float d = 0.02f * static_cast<float>(1 + pick(20));
    switch (pick(6)) {
      case 0:
        // The loop count is -1, 0 or 1, where -1 means endless.
        return tm.MoveX(node(), 1.0f, d).SetLoops(pick(3) - 1, LoopType::Yoyo);
      case 1:
        return tm.LocalScale(node(), 2.0f, d).SetDelay(0.01f * static_cast<float>(pick(5)));
      case 2:
        return tm.PunchRotation(node(), {0, 0, 20}, d);
      case 3:
        return tm.DelayedCall(d, [&act] { act(); });
      case 4:
        return tm.Jump(node(), {1, 0, 1}, 1.0f, 1 + pick(3), d);
      default: {
        Sequence s = tm.CreateSequence();
        s.Append(tm.LocalMoveY(node(), 1.0f, d)).AppendCallback([&act] { act(); });
        s.Join(tm.LocalScaleX(node(), 0.5f, d)).InsertCallback(d * 0.5f, [&act] { act(); });
        s.SetLoops(pick(3), pick(2) ? LoopType::Yoyo : LoopType::Restart);
        return s;
      }
    }
  };
  // Can re-enter itself: completing a tween here may fire a callback that calls it again before
  // the outer call returns.
  act = [&] {
    if (handles.size() >= 19000) return;
    switch (pick(8)) {
      case 0:
        handles.push_back(make().OnComplete([&act] { act(); }));
        break;
      case 1:
        anyHandle().Kill(pick(2) == 0);
        break;
      case 2:
        anyHandle().Complete(pick(2) == 0);
        break;
      case 3:
        tm.Kill(node(), pick(2) == 0);
        break;
      case 4:
        anyHandle().Restart();
        break;
      case 5:
        anyHandle().Pause();
        break;
      case 6:
        anyHandle().PlayBackwards();
        break;
      default:
        anyHandle().Play();
        break;
    }
  };
  for (int frame = 0; frame < 1500; ++frame) {
    for (int k = 0; k < 3 && handles.size() < 19000; ++k)
      handles.push_back(make().OnUpdate([&] {
        // About one update in forty triggers an operation in the middle of the manager's own pass.
        if (pick(40) == 0) act();
      }));
    if (!handles.empty()) act();
    scn.Tick(1.0f / 60.0f);
    if (frame % 100 == 0) {
      std::size_t live = 0;
      for (const Tween& h : handles) live += h.IsActive() && !h.IsNested();
      // ASSERT ends the test at the first mismatch, as later frames would only repeat it.
      ASSERT_EQ(live, tm.ActiveCount()) << "frame " << frame;
    }
  }
  // The frame loop alone adds 1500 * 3 = 4500 handles, so passing takes more than 100 others made
  // by act.
  EXPECT_GT(handles.size(), 4600u);  // callbacks made tweens too
  tm.KillAll();
  EXPECT_EQ(tm.ActiveCount(), 0u);
  for (const Tween& h : handles) EXPECT_FALSE(h.IsActive());
}
