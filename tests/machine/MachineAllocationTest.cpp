// A running level stamps every slot on every interval, and the collector takes
// the banknotes behind: once the pools and buffers are warm, none of that may
// touch the heap.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "MachineFixture.h"

namespace {
std::atomic<long> gAllocations{0};
}

// The counting replacement hands out malloc'd memory, so free is the matching
// release; GCC cannot see that through the replaced operators.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
  ++gAllocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace machinetest;

TEST_F(MachineTest, AWarmRunOfTheLargestMachineAllocatesNothing) {
  // Pools sized as the scene sizes them, so the run never needs a new copy.
  Pools->PoolPrefabs[static_cast<std::size_t>(ObjectTypes::Money)].InitialPoolSize = MachineTemplates::MONEY_POOL_SIZE;
  Pools->PoolPrefabs[static_cast<std::size_t>(ObjectTypes::SpawnMoneyParticle)].InitialPoolSize =
      MachineTemplates::PRINT_EFFECT_POOL_SIZE;
  Start();
  auto* milestone = Scene.CreateNode("Milestone")->AddComponent<StackMilestone>();
  milestone->Initialize(Gm);
  const float silo = milestone->Value;
  Runner->ActiveMilestone = milestone;
  for (int i = 0; i < 12; ++i) M().EvolveLength();
  M().EvolveWidth(72);
  ASSERT_EQ(M().SpawnParts.size(), 96u);

  // The runner's rhythm: 4.5 units a second, a stamp every 0.9 s, the display
  // following the money.
  float z = 5.0f;
  auto cycle = [&] {
    PlaceRunner(0.0f, z);
    M().StampMoney();
    for (int f = 0; f < 54; ++f) {
      z += 4.5f * FRAME;
      PlaceRunner(0.0f, z);
      Frame();
      M().UpdateTotalMoney(1.0f);
    }
  };
  for (int i = 0; i < 10; ++i) cycle();
  ASSERT_GT(milestone->Value, silo);  // banknotes were collected all along

  const long before = gAllocations.load();
  for (int i = 0; i < 5; ++i) cycle();
  const long during = gAllocations.load() - before;
  EXPECT_EQ(during, 0);
}
