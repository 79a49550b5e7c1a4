// Tween scheduler cost: one frame of many running tweens, and the steady churn
// of tweens being created and finishing every frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/Scene.h"
#include "platform/tween/TweenManager.h"

using namespace engine;

namespace {
constexpr float DT = 1.0f / 60.0f;

std::vector<Node*> MakeNodes(Scene& scn, int count) {
  std::vector<Node*> nodes;
  Node* root = scn.CreateNode("root");
  for (int i = 0; i < count; ++i) nodes.push_back(scn.CreateNode("n", root));
  return nodes;
}
}  // namespace

// 1 000 endless node tweens (local moves, scales, rotations), one frame per iteration.
static void BM_Tick1000NodeTweens(benchmark::State& state) {
  Scene scn;
  TweenManager& tm = Tweens(scn);
  const std::vector<Node*> nodes = MakeNodes(scn, 1000);
  for (int i = 0; i < 1000; ++i) {
    Node* n = nodes[static_cast<std::size_t>(i)];
    const float d = 0.5f + 0.1f * static_cast<float>(i % 10);
    if (i % 3 == 0)
      tm.LocalMove(n, {1, 2, 3}, d).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutQuad);
    else if (i % 3 == 1)
      tm.LocalScale(n, 1.2f, d).SetLoops(-1, LoopType::Yoyo);
    else
      tm.LocalRotate(n, {0, 360, 0}, d, RotateMode::FastBeyond360).SetLoops(-1).SetEase(Ease::Linear);
  }
  for (auto _ : state) tm.Update(DT, DT);
  state.counters["ns_per_tween"] = benchmark::Counter(static_cast<double>(state.iterations()) * 1000.0,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Tick1000NodeTweens)->Unit(benchmark::kMicrosecond);

// 1 000 generic float tweens (a fill amount or a material value).
static void BM_Tick1000ValueTweens(benchmark::State& state) {
  Scene scn;
  TweenManager& tm = Tweens(scn);
  std::vector<float> values(1000, 0.0f);
  for (float& v : values)
    tm.To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 0.75f, &v).SetLoops(-1, LoopType::Yoyo);
  for (auto _ : state) tm.Update(DT, DT);
  benchmark::DoNotOptimize(values.data());
  state.counters["ns_per_tween"] = benchmark::Counter(static_cast<double>(state.iterations()) * 1000.0,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Tick1000ValueTweens)->Unit(benchmark::kMicrosecond);

// The whole scene frame with 1 000 node tweens, end-of-frame sweep for destroyed
// nodes included.
static void BM_SceneFrame1000NodeTweens(benchmark::State& state) {
  Scene scn;
  TweenManager& tm = Tweens(scn);
  const std::vector<Node*> nodes = MakeNodes(scn, 1000);
  for (Node* n : nodes) tm.LocalMoveY(n, 1.0f, 0.8f).SetLoops(-1, LoopType::Yoyo);
  for (auto _ : state) scn.Tick(DT);
}
BENCHMARK(BM_SceneFrame1000NodeTweens)->Unit(benchmark::kMicrosecond);

// Steady churn: every frame 19 tweens are created (16 moves, a sequence and its 2 children) and
// about as many finish, with about 200 alive at any time.
static void BM_CreateAndCompleteSteadyState(benchmark::State& state) {
  Scene scn;
  TweenManager& tm = Tweens(scn);
  const std::vector<Node*> nodes = MakeNodes(scn, 256);
  int completed = 0;
  std::size_t k = 0;
  auto frame = [&] {
    for (int i = 0; i < 16; ++i) {
      Node* n = nodes[k++ % nodes.size()];
      tm.LocalMoveX(n, 1.0f, 10 * DT).OnComplete([&completed] { ++completed; });
    }
    Sequence s = tm.CreateSequence();
    Node* n = nodes[k++ % nodes.size()];
    s.Append(tm.LocalScale(n, 1.2f, 5 * DT))
        .AppendCallback([&completed] { ++completed; })
        .Append(tm.LocalScale(n, 1.0f, 5 * DT));
    tm.Update(DT, DT);
  };
  for (int i = 0; i < 120; ++i) frame();  // warm the pools
  for (auto _ : state) frame();
  benchmark::DoNotOptimize(completed);
  state.counters["live"] = static_cast<double>(tm.ActiveCount());
  state.counters["ns_per_created_tween"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * 19.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CreateAndCompleteSteadyState)->Unit(benchmark::kMicrosecond);
