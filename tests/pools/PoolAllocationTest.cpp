// Banknotes, effects and coin labels come and go every frame of a level: once
// the pools are warm, that must not touch the heap.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "PoolFixture.h"
#include "core/pool/CoinObject.h"
#include "core/pool/PoolParticleObject.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/WorldText.h"

namespace {
// Atomic because operator new may be called from any thread. It counts allocations only, never
// releases.
std::atomic<long> gAllocations{0};
}

// The counting replacement hands out malloc'd memory, so free is the matching
// release; GCC cannot see that through the replaced operators.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
  ++gAllocations;
  // malloc(0) may return null, which would look like running out of memory, so at least one byte
  // is requested.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace pooltest;

TEST(PoolAllocation, SteadyStateSpawnsAndDespawnsAllocateNothing) {
  PoolScene s;
  s.Set(ObjectTypes::Money, BanknoteTemplate(), 40);
  s.Set(ObjectTypes::SpawnMoneyParticle,
        {"Print",
         [](engine::Scene& sc, engine::Node* parent) {
           engine::Node* n = sc.CreateNode("Print", parent);
           auto* ps = n->AddComponent<engine::ParticleSystem>();
           ps->PlayOnAwake = false;
           ps->Looping = false;
           ps->Duration = 0.3f;
           ps->Bursts = {{0.0f, 6}};
           ps->StartLifetime = 0.25f;
           ps->MaxParticles = 16;
           n->AddComponent<PoolParticleObject>();
           return n;
         }},
        30);
  s.Set(ObjectTypes::CoinObject,
        {"CoinObject",
         [](engine::Scene& sc, engine::Node* parent) {
           engine::Node* n = sc.CreateNode("CoinObject", parent);
           n->AddComponent<engine::WorldText>();
           n->AddComponent<CoinObject>();
           return n;
         }},
        70);
  s.Init();
  engine::Node* milestone = s.Scene.CreateNode("Milestone");
  std::vector<Banknote*> notes;
  // Room for the 20 notes of a frame is made up front, so the test's own push_back does not add to
  // the count.
  notes.reserve(40);
  auto frame = [&](int f) {
    for (int i = 0; i < 20; ++i)
      notes.push_back(s.Pm->SpawnItem<Banknote>(ObjectTypes::Money, {0.575f * i, 0.0f, 0.5f * f}));
    // The effect and the coin are never despawned here. With 720 requests against 30 and 70
    // copies, the unchanged node count depends on them becoming available again by themselves.
    s.Pm->SpawnItem<PoolParticleObject>(ObjectTypes::SpawnMoneyParticle, {0.0f, 0.15f, 0.5f * f}, milestone);
    s.Pm->SpawnItem<CoinObject>(ObjectTypes::CoinObject, {0.0f, 1.0f, 0.0f}, milestone)->Text->SetText("25");
    s.Scene.Tick(FRAME);
    for (Banknote* b : notes) s.Pm->DeSpawnItem(b);
    notes.clear();
  };
  // Two seconds of frames let the pools and the engine's internal lists grow to their working size
  // before the baseline is taken.
  for (int f = 0; f < 120; ++f) frame(f);
  // Nodes waiting for destruction would otherwise still be in the baseline count.
  s.Scene.FlushDestroyed();
  const std::size_t nodes = s.Scene.NodeCount();
  const long before = gAllocations.load();
  // Ten further seconds of the same load; a single allocation in any of these 600 frames fails the
  // test.
  for (int f = 120; f < 720; ++f) frame(f);
  EXPECT_EQ(gAllocations.load() - before, 0);
  EXPECT_EQ(s.Scene.NodeCount(), nodes);
}
