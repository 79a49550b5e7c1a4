// Counts every global allocation of this test binary, so the check below sees
// anything the tween manager would allocate while the game runs.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/tween/TweenManager.h"

namespace {
// Both atomics are constant-initialised, so they are ready even if another object's static
// constructor allocates before main.
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};

// Counts first, then allocates, so a failed request is counted too while counting is on. A size of
// 0 is raised to 1 because malloc(0) may return null, which here would be taken for running out of
// memory.
void* Allocate(std::size_t n) {
  if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
// The nothrow forms report failure by returning null, so they hand back malloc's result directly
// instead of going through the throwing helper.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return std::malloc(n ? n : 1); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return std::malloc(n ? n : 1); }
// Memory from the operators above comes from malloc, so each matching delete must use free; the
// sized forms do not need the size.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

using namespace engine;

TEST(TweenAllocation, WarmManagerAllocatesNothingWhileCreatingAndTicking) {
  Scene scn;
  TweenManager& tm = Tweens(scn);
  std::vector<Node*> nodes;
  for (int i = 0; i < 64; ++i) nodes.push_back(scn.CreateNode("n"));
  float values[64] = {};
  int completed = 0, calls = 0, chained = 0;

  // One frame of a busy game: moves, pulses, fills, sequences, delayed calls,
  // chained tweens and kills by target, all finishing within half a second.
  auto frame = [&](int f) {
    // n and m are never the same node within a frame: f and 7f + 3 always differ in parity, and
    // taking them modulo 64 keeps it.
    Node* n = nodes[static_cast<std::size_t>(f % 64)];
    Node* m = nodes[static_cast<std::size_t>((f * 7 + 3) % 64)];
    float* v = &values[f % 64];
    tm.MoveX(n, static_cast<float>(f % 7), 0.2f).OnComplete([&completed] { ++completed; });
    // The address of the value doubles as the tween's key, which is how the kill at the end of the
    // frame finds it.
    tm.To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.15f, v).SetLoops(2, LoopType::Yoyo);
    if (f % 4 == 0) {
      Sequence s = tm.CreateSequence();
      s.Append(tm.LocalScale(m, 1.2f, 0.1f))
          .AppendCallback([&calls] { ++calls; })
          .Append(tm.LocalScale(m, 1.0f, 0.1f))
          .Join(tm.PunchPosition(m, {0, 0.2f, 0}, 0.1f))
          .SetDelay(0.05f);
    }
    if (f % 5 == 0) {
      tm.Jump(m, {0, 0, static_cast<float>(f % 9)}, 1.0f, 2, 0.3f);
      tm.DelayedCall(0.1f, [&calls] { ++calls; });
    }
    // On completion the callback kills whatever runs on m and starts a new tween there, so records
    // are freed and reused in the middle of an update.
    if (f % 30 == 0)
      tm.LocalRotate(n, {0, 90, 0}, 0.1f).OnComplete([&tm, &chained, m] {
        ++chained;
        tm.Kill(m);
        tm.LocalRotate(m, {0, 0, 0}, 0.1f);
      });
    if (f % 10 == 0) tm.Kill(&values[(f * 3) % 64], true);
  };

  // Ten seconds of warm-up at 60 frames a second let the manager's storage grow to what this load
  // needs. f runs on into the counted stretch, so the same pattern simply continues.
  int f = 0;
  for (; f < 600; ++f) {
    frame(f);
    scn.Tick(1.0f / 60.0f);
  }
  // Saved totals let the checks at the end measure the counted stretch alone.
  const int completedBefore = completed, callsBefore = calls, chainedBefore = chained;
  gAllocations = 0;
  gCounting = true;
  for (; f < 1800; ++f) {
    frame(f);
    scn.Tick(1.0f / 60.0f);
  }
  // Counting stops before the checks, since the test framework may allocate itself.
  gCounting = false;
  EXPECT_EQ(gAllocations.load(), 0);
  // The workload really ran while counting.
  EXPECT_GT(completed - completedBefore, 500);
  // The counted 1200 frames create 300 sequences and 240 delayed calls; kills by target stop some
  // of those callbacks, so the bound stays below 540.
  EXPECT_GT(calls - callsBefore, 400);
  EXPECT_GT(chained - chainedBefore, 30);
  EXPECT_GT(tm.ActiveCount(), 20u);
}
