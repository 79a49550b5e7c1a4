// The money machine at its largest: 12 rows, every column (96 slots), over a
// field of 2 000 banknotes. What one stamp costs (the look-down of every slot,
// the prints and raises, the print effects), what a whole frame with a stamp in
// it costs, and what the collector taking a full row of banknotes costs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "config/RemoteConfigManager.h"
#include "core/GameManager.h"
#include "core/LAYERS.h"
#include "core/PoolManager.h"
#include "machine/Collector.h"
#include "machine/Machine.h"
#include "machine/MoneyObject.h"
#include "machine/PipeObject.h"
#include "machine/SpawnParts.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/storage/KeyValueStore.h"
#include "runner/Player.h"
#include "save/JsonConverter.h"
#include "save/PlayerManager.h"
#include "scene/templates/machine/MachineTemplates.h"
#include "services/VibrationsManager.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr int FIELD = 2000;

// A game scene with the machine's managers, the runner's parts from the real
// templates, a long platform and a field of banknotes lying behind the runner.
struct MachineScene {
  engine::Scene Scene{"scnGame"};
  GameManager* Gm = nullptr;
  PoolManager* Pools = nullptr;
  Player* Runner = nullptr;
  MachineTemplates::PlayerParts Parts;

  explicit MachineScene(int field = FIELD) {
    engine::KeyValueStore::Instance().Open(":memory:");
    Gm = Scene.CreateNode("GameManager")->AddComponent<GameManager>();
    auto child = [this]<typename T>(const char* name, T*& slot) {
      slot = Scene.CreateNode(name, Gm->GetNode())->AddComponent<T>();
    };
    child("RemoteConfigManager", Gm->RemoteConfigManager);
    child("JsonConverter", Gm->JsonConverter);
    child("PoolManager", Gm->PoolManager);
    child("VibrationsManager", Gm->VibrationsManager);
    child("PlayerManager", Gm->PlayerManager);
    Pools = Gm->PoolManager;
    Runner = Scene.CreateNode("Player")->AddComponent<Player>();
    Runner->SetGameManager(Gm);
    Gm->PlayerManager->CurrentPlayer = Runner;
    Parts = MachineTemplates::BuildPlayerParts(Scene, *Runner);
    MachineTemplates::FillPoolPrefabs(*Pools);
    engine::PhysicsWorld& world = Scene.GetSystem<engine::PhysicsWorld>();
    MachineTemplates::ConfigurePhysicsLayers(world);
    engine::Node* platform = Scene.CreateNode("Platform");
    platform->SetLayer(LAYERS::PLATFORM);
    platform->SetPosition({0.0f, -0.25f, 500.0f});
    platform->AddComponent<engine::BoxCollider>()->SetSize({40.0f, 0.5f, 1400.0f});

    Gm->RemoteConfigManager->Initialize(Gm);
    Gm->JsonConverter->Initialize(Gm);
    Pools->Initialize(Gm);
    Gm->VibrationsManager->Initialize(Gm);
    Parts.Machine->Initialize(Gm);
    Parts.Collector->Initialize(Gm);
    Parts.PipeObject->Initialize(Gm);
    // The largest machine: 12 rows, 6 columns each.
    for (int i = 0; i < 12; ++i) Parts.Machine->EvolveLength();
    Parts.Machine->EvolveWidth(12 * 6);

    // 2 000 banknotes lying on the grid in front of the collector: 8 across, 250 cells deep.
    const float across[8] = {-4.025f, -2.875f, -1.725f, -0.575f, 0.575f, 1.725f, 2.875f, 4.025f};
    for (int i = 0; i < field; ++i) {
      auto* m = Pools->SpawnItem<MoneyObject>(ObjectTypes::Money,
                                              {across[i % 8], MachineTemplates::SLOT_HEIGHT, 20.0f + 0.5f * (i / 8)});
      m->Increase(1 + i % 7, true);
    }
    PlaceRunner(0.0f, -150.0f);  // clear of any field
    // Long enough for the field to come to rest, as banknotes behind a running machine do.
    for (int i = 0; i < 60; ++i) Scene.Tick(FRAME);
  }

  void PlaceRunner(float x, float z) { Runner->GetNode()->SetPosition({x, 0.0f, z}); }

  std::vector<MoneyObject*> Banknotes() const {
    std::vector<MoneyObject*> out;
    Scene.ForEachComponent([&out](engine::Component& c) {
      if (auto* m = dynamic_cast<MoneyObject*>(&c); m && m->IsActive) out.push_back(m);
    });
    return out;
  }
};

// One look-down of one slot over the field: the ray through a banknote onto the platform.
void BM_LookDownOverTheField(benchmark::State& state) {
  MachineScene s;
  engine::PhysicsWorld& world = s.Scene.GetSystem<engine::PhysicsWorld>();
  std::vector<engine::RaycastHit> hits;
  hits.reserve(16);
  float z = 100.0f;
  std::size_t found = 0;
  for (auto _ : state) {
    found += world.RaycastAll({0.575f, 11.0f, z}, {0.0f, -1.0f, 0.0f}, std::numeric_limits<float>::infinity(),
                              SpawnParts::LookDownMask(), hits);
    z = z >= 120.0f ? 100.0f : z + 0.5f;
  }
  state.counters["hits"] = benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LookDownOverTheField)->Unit(benchmark::kMicrosecond);

// The first look-down of a frame: the physics world re-reads every volume (the
// field's 2 000 included) before it, whatever the query.
void BM_FirstLookDownOfAFrame(benchmark::State& state) {
  MachineScene s;
  engine::PhysicsWorld& world = s.Scene.GetSystem<engine::PhysicsWorld>();
  std::vector<engine::RaycastHit> hits;
  hits.reserve(16);
  for (auto _ : state) {
    state.PauseTiming();
    s.Scene.Tick(FRAME);
    state.ResumeTiming();
    world.RaycastAll({0.575f, 11.0f, 100.0f}, {0.0f, -1.0f, 0.0f}, std::numeric_limits<float>::infinity(),
                     SpawnParts::LookDownMask(), hits);
  }
}
BENCHMARK(BM_FirstLookDownOfAFrame)->Unit(benchmark::kMicrosecond);

// One stamp of all 96 slots over cells of the field: every slot raises a
// banknote. The argument is the number of frames between two stamps: 12 is the
// shortest interval the game allows (0.2 s: the last print effects still play
// and go back to the pool first), 54 the default 0.9 s.
void BM_StampLargestMachineOverTheField(benchmark::State& state) {
  MachineScene s;
  Machine& machine = *s.Parts.Machine;
  s.Parts.Collector->GetNode()->SetActive(false);
  const int gap = static_cast<int>(state.range(0));
  // The runner drives on at 4.5 units a second through the field, as in a level,
  // and goes back to its start when it reaches the field's end.
  float z = 60.0f;
  for (auto _ : state) {
    machine.StampMoney();
    // The frames between two stamps run untimed.
    state.PauseTiming();
    for (int i = 0; i < gap; ++i) {
      z = z >= 140.0f ? 60.0f : z + 4.5f * FRAME;
      s.PlaceRunner(0.0f, z);
      s.Scene.Tick(FRAME);
    }
    state.ResumeTiming();
  }
  state.counters["slots"] = static_cast<double>(machine.SpawnParts.size());
  state.counters["banknotes"] = static_cast<double>(s.Banknotes().size());
}
BENCHMARK(BM_StampLargestMachineOverTheField)
    ->Arg(12)
    ->Arg(54)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });

// One stamp of all 96 slots on an empty stretch: 96 banknotes out of the pool,
// with the field of 2 000 lying elsewhere. They go back between iterations.
void BM_StampLargestMachineOnEmptyTrack(benchmark::State& state) {
  MachineScene s;
  Machine& machine = *s.Parts.Machine;
  s.Parts.Collector->GetNode()->SetActive(false);
  std::vector<MoneyObject*> printed;
  printed.reserve(256);
  const std::size_t field = s.Banknotes().size();
  for (auto _ : state) {
    s.PlaceRunner(0.0f, 400.0f);
    machine.StampMoney();
    state.PauseTiming();
    printed.clear();
    for (MoneyObject* m : s.Banknotes())
      if (m->GetNode()->Position().z > 390.0f) printed.push_back(m);
    if (printed.size() != machine.SpawnParts.size()) state.SkipWithError("a stamp did not print every slot");
    for (MoneyObject* m : printed) s.Pools->DeSpawnItem(m);
    s.Scene.Tick(FRAME);
    state.ResumeTiming();
  }
  state.counters["banknotes"] = static_cast<double>(field);
}
BENCHMARK(BM_StampLargestMachineOnEmptyTrack)->Unit(benchmark::kMicrosecond);

// A whole frame of the game scene with the field lying and the largest machine
// stamping in it: physics (the trigger pass over the new volumes included),
// every component, routines, tweens, late ticks. Stamps come at the shortest
// interval the game allows (0.2 s): the frames between them run untimed.
void BM_FrameWithAStamp(benchmark::State& state) {
  MachineScene s;
  Machine& machine = *s.Parts.Machine;
  s.Parts.Collector->GetNode()->SetActive(false);
  float z = 60.0f;
  auto frame = [&] {
    z = z >= 140.0f ? 60.0f : z + 4.5f * FRAME;
    s.PlaceRunner(0.0f, z);
    s.Scene.Tick(FRAME);
  };
  for (auto _ : state) {
    machine.StampMoney();
    frame();
    state.PauseTiming();
    for (int i = 0; i < 11; ++i) frame();
    state.ResumeTiming();
  }
}
// The fastest repetition is kept too (run with --benchmark_repetitions): on a
// shared machine it is the steadiest of the aggregates.
BENCHMARK(BM_FrameWithAStamp)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });

// The same frame without a stamp: the cost of the field just lying there.
void BM_FrameWithTheFieldLying(benchmark::State& state) {
  MachineScene s;
  s.Parts.Collector->GetNode()->SetActive(false);
  for (auto _ : state) s.Scene.Tick(FRAME);
}
BENCHMARK(BM_FrameWithTheFieldLying)->Unit(benchmark::kMicrosecond);

// A frame of the largest machine running on an empty stretch while N banknotes
// rest further down the track (8 across, as stamps leave them). What resting
// banknotes add to a frame: ideally nothing.
void BM_FrameOverRestingBanknotes(benchmark::State& state) {
  MachineScene s(static_cast<int>(state.range(0)));
  s.Parts.Collector->GetNode()->SetActive(false);
  float z = -150.0f;
  for (auto _ : state) {
    z = z >= -60.0f ? -150.0f : z + 4.5f * FRAME;
    s.PlaceRunner(0.0f, z);
    s.Scene.Tick(FRAME);
  }
  state.counters["banknotes"] = static_cast<double>(s.Banknotes().size());
}
BENCHMARK(BM_FrameOverRestingBanknotes)->Arg(0)->Arg(2000)->Arg(8000)->Arg(16000)->Unit(benchmark::kMicrosecond);

// The collector sweeping over a full row of banknotes (8 across): the frame in
// which it takes them, then the frames of their flight until the last one is
// back in the pool. Reports the time per frame.
void BM_CollectorTakesAFullRow(benchmark::State& state) {
  MachineScene s;
  Collector& collector = *s.Parts.Collector;
  const float across[8] = {-4.025f, -2.875f, -1.725f, -0.575f, 0.575f, 1.725f, 2.875f, 4.025f};
  std::vector<MoneyObject*> row;
  row.reserve(8);
  std::int64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    s.PlaceRunner(0.0f, 600.0f);
    s.Scene.Tick(FRAME);
    const float ahead = collector.GetNode()->Position().z + 1.0f;
    row.clear();
    for (float x : across) {
      auto* m = s.Pools->SpawnItem<MoneyObject>(ObjectTypes::Money, {x, MachineTemplates::SLOT_HEIGHT, ahead});
      m->Increase(3, true);
      row.push_back(m);
    }
    s.Scene.Tick(FRAME);
    state.ResumeTiming();
    s.PlaceRunner(0.0f, 601.0f);  // the collector comes over the row
    bool flying = true;
    while (flying) {
      s.Scene.Tick(FRAME);
      ++frames;
      flying = false;
      for (MoneyObject* m : row) flying = flying || m->IsActive;
    }
  }
  state.counters["per_frame"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CollectorTakesAFullRow)->Unit(benchmark::kMillisecond);

}  // namespace
