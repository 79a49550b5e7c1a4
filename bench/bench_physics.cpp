// Physics cost of a running level: a field of 2 000 resting banknote triggers on
// the print grid (8 columns 1.15 apart, 250 rows 0.5 apart) and a machine of 100
// trigger volumes driving through it, plus the slots' downward ray casts.
#include <benchmark/benchmark.h>

#include <limits>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

using namespace engine;

namespace {

constexpr int MONEY = 31, COLLECTOR = 29, SLOT = 28, MACHINE = 27;
constexpr int COLUMNS = 8, ROWS = 250;
constexpr float COLUMN_X[COLUMNS] = {-4.025f, -2.875f, -1.725f, -0.575f, 0.575f, 1.725f, 2.875f, 4.025f};
constexpr float ROW_Z = 0.5f;
constexpr float SPEED = 0.1f;  // per 1/60 s frame: 6 units a second

struct Level {
  Scene Stage{"bench"};
  PhysicsWorld& World = Stage.GetSystem<PhysicsWorld>();
  Node* Machine = nullptr;
  std::vector<Node*> Slots;
  float Z = 0.0f;

  explicit Level(bool gameMatrix) {
    if (gameMatrix) {
      // What the game listens to: the collector takes banknotes and banknotes merge;
      // the machine's slots and parts have no business with banknotes or each other.
      for (int a : {SLOT, MACHINE})
        for (int b : {MONEY, SLOT, MACHINE}) World.SetLayerCollision(a, b, false);
    }
    for (int r = 0; r < ROWS; ++r)
      for (float x : COLUMN_X) {
        Node* note = Stage.CreateNode("Money");
        note->SetLayer(MONEY);
        note->SetPosition({x, 0.025f, ROW_Z * static_cast<float>(r)});
        // The note's 0.5 x 0.05 x 1.15 box, laid across the track.
        auto* box = note->AddComponent<BoxCollider>();
        box->SetSize({1.15f, 0.05f, 0.5f});
        box->SetIsTrigger(true);
      }
    Machine = Stage.CreateNode("Machine");
    Machine->AddComponent<RigidBody>()->SetIsKinematic(true);
    // 12 rows of 8 slots, a main part, a collector and two side parts: 100 volumes.
    for (int row = 0; row < 12; ++row)
      for (int col = 0; col < COLUMNS; ++col) {
        Node* slot = Stage.CreateNode("Slot", Machine);
        slot->SetLayer(SLOT);
        slot->SetLocalPosition({COLUMN_X[col], 0.25f, 0.5f * static_cast<float>(row)});
        auto* box = slot->AddComponent<BoxCollider>();
        box->SetSize({1.0f, 0.5f, 0.4f});
        box->SetIsTrigger(true);
        Slots.push_back(slot);
      }
    const struct {
      int Layer;
      glm::vec3 Position, Size;
    } parts[] = {{MACHINE, {0, 0.5f, 3.0f}, {9.2f, 1.0f, 6.0f}},
                 {COLLECTOR, {0, 0.2f, -9.0f}, {9.2f, 0.4f, 1.0f}},
                 {MACHINE, {-4.8f, 0.5f, 3.0f}, {0.3f, 1.0f, 6.0f}},
                 {MACHINE, {4.8f, 0.5f, 3.0f}, {0.3f, 1.0f, 6.0f}}};
    for (const auto& p : parts) {
      Node* n = Stage.CreateNode("Part", Machine);
      n->SetLayer(p.Layer);
      n->SetLocalPosition(p.Position);
      auto* box = n->AddComponent<BoxCollider>();
      box->SetSize(p.Size);
      box->SetIsTrigger(true);
    }
    for (int i = 0; i < 120; ++i) Frame();  // warm up: pools, buffers, trees
  }

  void Frame() {
    Z += SPEED;
    if (Z > ROW_Z * ROWS) Z = 0.0f;
    Machine->SetPosition({0.0f, 0.0f, Z});
    World.Step(1.0f / 60.0f);
  }
};

void StepWithMachine(benchmark::State& state, bool gameMatrix) {
  Level level(gameMatrix);
  std::size_t tests = 0, retested = 0, events = 0;
  for (auto _ : state) {
    level.Frame();
    tests += level.World.LastStepStats().ShapeTests;
    retested += level.World.LastStepStats().RetestedVolumes;
    events += level.World.LastStepStats().BeginEvents;
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["colliders"] = static_cast<double>(level.World.LastStepStats().Colliders);
  state.counters["retested/step"] = static_cast<double>(retested) / n;
  state.counters["shapeTests/step"] = static_cast<double>(tests) / n;
  state.counters["enters/step"] = static_cast<double>(events) / n;
}

void BM_PhysicsStep_GameLayerMatrix(benchmark::State& state) { StepWithMachine(state, true); }
void BM_PhysicsStep_AllLayerPairs(benchmark::State& state) { StepWithMachine(state, false); }

// The slots' look-down: a ray from 10 above each of 96 slots, unlimited length,
// every banknote it hits. One iteration is all 96 casts.
void BM_RaycastAll96Slots(benchmark::State& state) {
  Level level(true);
  std::vector<RaycastHit> hits;
  hits.reserve(16);
  std::size_t total = 0;
  for (auto _ : state) {
    for (Node* slot : level.Slots)
      total += level.World.RaycastAll(slot->Position() + glm::vec3(0, 10, 0), {0, -1, 0},
                                      std::numeric_limits<float>::infinity(), 1u << MONEY, hits);
    benchmark::DoNotOptimize(total);
  }
  state.counters["hits/cast"] = static_cast<double>(total) / static_cast<double>(state.iterations()) / 96.0;
}

void BM_RaycastNearest96Slots(benchmark::State& state) {
  Level level(true);
  RaycastHit hit;
  std::size_t total = 0;
  for (auto _ : state) {
    for (Node* slot : level.Slots)
      total += level.World.Raycast(slot->Position() + glm::vec3(0, 10, 0), {0, -1, 0},
                                   std::numeric_limits<float>::infinity(), 1u << MONEY, hit);
    benchmark::DoNotOptimize(total);
  }
}

BENCHMARK(BM_PhysicsStep_GameLayerMatrix)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStep_AllLayerPairs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RaycastAll96Slots)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RaycastNearest96Slots)->Unit(benchmark::kMicrosecond);

}  // namespace
