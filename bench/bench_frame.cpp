// Cost of one engine frame: Update over many components plus running routines.
#include <benchmark/benchmark.h>

#include "platform/core/Scene.h"

namespace {
// Times one scene tick with a varying number of components that update every frame and a fixed
// hundred waiting routines, all built before the timed loop.
struct Banknote : engine::Component {
  float Value = 0.0f;
  void Update() override { Value += 1.0f; }
};
struct Stamper : engine::Component {
  int Stamps = 0;
  engine::Routine Stamp() {
    for (;;) {
      co_await engine::WaitForSeconds(0.9f);
      ++Stamps;
    }
  }
};
}  // namespace

static void BM_FrameWithComponentsAndRoutines(benchmark::State& state) {
  engine::Scene scene;
  const int count = static_cast<int>(state.range(0));
  engine::Node* root = scene.CreateNode("root");
  for (int i = 0; i < count; ++i) scene.CreateNode("note", root)->AddComponent<Banknote>();
  // All start before the first tick with equal waits of 0.9 s, about 54 ticks, so their wake-ups
  // bunch together.
  for (int i = 0; i < 100; ++i) {
    auto* s = scene.CreateNode("slot", root)->AddComponent<Stamper>();
    s->StartRoutine(s->Stamp());
  }
  for (auto _ : state) scene.Tick(1.0f / 60.0f);
  // Items are Banknote updates alone: 10 ticks at 500 give 5000, though the time includes the
  // routines.
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithComponentsAndRoutines)->Arg(500)->Arg(2000)->Arg(5000);
