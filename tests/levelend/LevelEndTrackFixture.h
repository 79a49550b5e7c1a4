#pragma once
// The machine's test game with the game's level-end track laid at the origin:
// the real Machine stamps the real walls and their pooled stripes, and the
// runner drives into them. Money bundles dropped by broken walls come from a
// stand-in template so that they can be counted.
#include <string>
#include <vector>

#include "level/GateLine.h"
#include "level/LevelEnd.h"
#include "level/LevelEndGate.h"
#include "level/LevelEndStep.h"
#include "scene/levels/LevelTemplates.h"
#include "tests/machine/MachineFixture.h"

namespace levelendtest {

struct DroppedBundle : PoolObject {
  int Spawns = 0;
  void OnSpawn() override { ++Spawns; }
  void OnDeSpawn() override {}
};

class LevelEndTrackTest : public machinetest::MachineTest {
 public:
  // Step prices: the given ones, then the last of them up to the 30 steps the
  // configuration asks for.
  static std::string PriceList(const std::vector<int>& prices) {
    std::string list;
    for (int i = 0; i < RemoteConfigManager::DEFAULT_LEVEL_END_STEP_COUNT; ++i) {
      const int price = prices[std::min(static_cast<std::size_t>(i), prices.size() - 1)];
      list += (i ? "," : "") + std::to_string(price);
    }
    return list;
  }

  void StartTrack(const std::vector<int>& prices = {}) {
    if (!prices.empty()) engine::RemoteConfigStore::Instance().Set("LevelEndGateValueList", PriceList(prices).c_str());
    PoolPrefab& bundle = Pools->PoolPrefabs[static_cast<std::size_t>(ObjectTypes::CollectableMoney)];
    bundle.Prefab = {"DroppedBundle", [](engine::Scene& scene, engine::Node* parent) {
                       engine::Node* n = scene.CreateNode("DroppedBundle", parent);
                       n->AddComponent<DroppedBundle>();
                       return n;
                     }};
    Start();
    engine::Node* node = Scene.Instantiate(LevelTemplates::LevelEndTrack(), nullptr);
    End = node->GetComponent<LevelEnd>();
    End->Initialize(Gm);
    Run(0.3f);  // walls of free gates on their way down
  }

  LevelEndGate* Gate(int step, int lane) const {
    return End->Steps()[static_cast<std::size_t>(step)]->LevelEndGates[static_cast<std::size_t>(lane)];
  }
  float WallZ(int step) const { return End->Steps()[static_cast<std::size_t>(step)]->GetNode()->Position().z; }
  // Where stripe k of a step's gates lies along the track.
  float StripeZ(int step, int k) const {
    return WallZ(step) - LevelEndGate::STRIPE_OFFSET - LevelEndGate::STRIPE_SPACING * static_cast<float>(k);
  }
  // The runner placed so that the machine's first row stands over stripe k of
  // the step, in the middle lane (its second row over stripe k + 1).
  void OverStripe(int step, int k) {
    PlaceRunner(0.0f, StripeZ(step, k));
    Frame();
  }
  int Bundles() const { return OutOfPool<DroppedBundle>(); }
  std::vector<DroppedBundle*> BundleList() const {
    std::vector<DroppedBundle*> out;
    Scene.ForEachComponent([&out](engine::Component& c) {
      if (auto* b = dynamic_cast<DroppedBundle*>(&c); b && b->IsActive) out.push_back(b);
    });
    return out;
  }
  static std::vector<int> Orders(const LevelEndGate& gate) {
    std::vector<int> out;
    for (const GateLine* line : gate.GateLines) out.push_back(line->Order);
    return out;
  }
  static std::vector<int> Range(int from, int to) {
    std::vector<int> out;
    for (int i = from; i < to; ++i) out.push_back(i);
    return out;
  }
  static int ShownStacks(const LevelEndGate& gate) {
    int n = 0;
    for (const engine::Node* stack : gate.MoneyLines) n += stack->ActiveSelf() ? 1 : 0;
    return n;
  }

  LevelEnd* End = nullptr;
};

}  // namespace levelendtest
