// Spawn and despawn of a pooled banknote in steady state: what every stamp of
// every slot costs the pool.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/GameManager.h"
#include "core/PoolManager.h"
#include "platform/core/Scene.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/WorldText.h"

namespace {

struct BenchBanknote : PoolObject {
  int Value = 0;
  void OnSpawn() override { Value = 1; }
  void OnDeSpawn() override { Value = 0; }
};

// Shaped like the game's banknote: a root with the pooled component, a mesh and
// a value label.
engine::Template BanknoteTemplate() {
  return {"MoneyObject", [](engine::Scene& s, engine::Node* parent) {
            engine::Node* n = s.CreateNode("MoneyObject", parent);
            n->AddComponent<BenchBanknote>();
            engine::Node* mesh = s.CreateNode("Mesh", n);
            mesh->AddComponent<engine::MeshRenderer>(engine::PrimitiveMesh::Box, nullptr);
            s.CreateNode("Label", n)->AddComponent<engine::WorldText>("1");
            return n;
          }};
}

struct Pools {
  engine::Scene Scene{"scnGame"};
  GameManager* Gm = nullptr;
  PoolManager* Pm = nullptr;
  explicit Pools(int initialSize) {
    Gm = Scene.CreateNode("GameManager")->AddComponent<GameManager>();
    Pm = Scene.CreateNode("PoolManager")->AddComponent<PoolManager>();
    Gm->PoolManager = Pm;
    PoolPrefab& money = Pm->PoolPrefabs[static_cast<std::size_t>(ObjectTypes::Money)];
    money.Prefab = BanknoteTemplate();
    money.InitialPoolSize = initialSize;
    Pm->Initialize(Gm);
  }
};

// One banknote out and back, over and over.
void BM_SpawnDespawnBanknote(benchmark::State& state) {
  Pools p(64);
  float z = 0.0f;
  for (auto _ : state) {
    auto* b = p.Pm->SpawnItem<BenchBanknote>(ObjectTypes::Money, {0.575f, 0.0f, z});
    benchmark::DoNotOptimize(b);
    p.Pm->DeSpawnItem(b);
    z += 0.5f;
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("ns per spawn+despawn pair");
}
BENCHMARK(BM_SpawnDespawnBanknote);

// A full stamp of a 12-row machine (24 slots) printed, then collected.
void BM_SpawnDespawnStamp(benchmark::State& state) {
  constexpr int SLOTS = 24;
  Pools p(64);
  std::vector<BenchBanknote*> out;
  out.reserve(SLOTS);
  float z = 0.0f;
  for (auto _ : state) {
    for (int i = 0; i < SLOTS; ++i)
      out.push_back(p.Pm->SpawnItem<BenchBanknote>(ObjectTypes::Money, {1.15f * (i % 2), 0.0f, z + 0.5f * (i / 2)}));
    for (BenchBanknote* b : out) p.Pm->DeSpawnItem(b);
    out.clear();
    z += 6.0f;
  }
  state.SetItemsProcessed(state.iterations() * SLOTS);
  state.SetLabel("items = spawn+despawn pairs");
}
BENCHMARK(BM_SpawnDespawnStamp);

}  // namespace
