// The frame loop and routines must not touch the heap once a level runs.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "platform/core/CountTable.h"
#include "platform/core/Scene.h"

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

using namespace engine;

namespace {
struct Stamper : Component {
  int Stamps = 0;
  void Update() override {}
  Routine Stamp() {
    for (;;) {
      co_await WaitForSeconds(0.05f);
      ++Stamps;
    }
  }
  Routine Pop() {
    co_await NextFrame();
    ++Stamps;
  }
};
}  // namespace

TEST(Allocation, SteadyStateFramesWithRoutinesAllocateNothing) {
  Scene s;
  std::vector<Stamper*> all;
  for (int i = 0; i < 200; ++i) all.push_back(s.CreateNode("n")->AddComponent<Stamper>());
  for (auto* a : all) a->StartRoutine(a->Stamp());
  // Warm up: short routines started and finished every frame reuse their frames.
  for (int f = 0; f < 30; ++f) {
    for (int i = 0; i < 20; ++i) all[i]->StartRoutine(all[i]->Pop());
    s.Tick(1.0f / 60);
  }
  const long before = gAllocations.load();
  for (int f = 0; f < 300; ++f) {
    for (int i = 0; i < 20; ++i) all[i]->StartRoutine(all[i]->Pop());
    s.Tick(1.0f / 60);
  }
  EXPECT_EQ(gAllocations.load() - before, 0);
  EXPECT_GT(all[199]->Stamps, 50);
}

// Analytics and audio count names the first time they come in the middle of
// play (the first milestone's event): the table's spare rows take them.
TEST(Allocation, CountTableCountsNewNamesInOrderWithoutAllocating) {
  CountTable table(4, 32);
  const long before = gAllocations.load();
  for (const char* name : {"milestone_money_gun", "level_start", "milestone_money_gun", "key_collected",
                           "a_long_enough_name_to_leave_sso"})
    table.Add(name);
  table.Add("level_start", 2);
  EXPECT_EQ(gAllocations.load() - before, 0);

  std::vector<std::pair<std::string, std::size_t>> rows;
  for (const auto& [name, n] : table) rows.emplace_back(name, n);
  const std::vector<std::pair<std::string, std::size_t>> expected = {
      {"a_long_enough_name_to_leave_sso", 1}, {"key_collected", 1}, {"level_start", 3}, {"milestone_money_gun", 2}};
  EXPECT_EQ(rows, expected);
  EXPECT_EQ(table.Get("key_collected"), 1u);
  EXPECT_EQ(table.Get("missing"), 0u);

  // Past the room made ahead it grows and keeps every count.
  table.Add("fifth");
  EXPECT_EQ(table.size(), 5u);
  EXPECT_EQ(table.Get("fifth"), 1u);
  EXPECT_EQ(table.Get("level_start"), 3u);

  // Cleared, the rows keep their room: counting again allocates nothing.
  table.Clear();
  EXPECT_TRUE(table.empty());
  const long cleared = gAllocations.load();
  table.Add("key_collected");
  table.Add("another_name_of_some_length");
  EXPECT_EQ(gAllocations.load() - cleared, 0);
  EXPECT_EQ(table.Get("key_collected"), 1u);
  EXPECT_EQ(table.Get("level_start"), 0u);
}

// A pool's resting objects are roots; taking one from the middle leaves a hole
// in the root list and putting it back adds it at the end. The list keeps the
// order roots came in (Find and the component searches go by it), and objects
// coming and going for a whole level allocate nothing, even when the list is
// as long as its room.
TEST(Allocation, RootsComingAndGoingKeepTheirOrderWithoutAllocating) {
  Scene s;
  Node* holder = s.CreateNode("holder");
  std::vector<Node*> pooled;
  for (int i = 0; i < 511; ++i) pooled.push_back(s.CreateNode("r" + std::to_string(i)));  // 512 roots: a full list
  // Warm-up: every one out and back, so the holder's child list has its room.
  for (Node* n : pooled) n->SetParent(holder, false);
  for (Node* n : pooled) n->SetParent(nullptr, false);
  std::vector<Node*> expected(1, holder);
  expected.insert(expected.end(), pooled.begin(), pooled.end());
  const auto roots = [&s] { return std::vector<Node*>(s.Roots().begin(), s.Roots().end()); };
  ASSERT_EQ(roots(), expected);

  // Taken in a scattered order, given back in another: both halves of a pool's round trip.
  std::vector<Node*> out;
  out.reserve(pooled.size());
  long before = gAllocations.load();
  for (int round = 0; round < 40; ++round) {
    for (int k = 0; k < 24; ++k) {
      Node* n = pooled[static_cast<std::size_t>((k * 37 + round * 11) % 511)];
      if (n->Parent()) continue;
      n->SetParent(holder, false);
      out.push_back(n);
      std::erase(expected, n);
    }
    for (std::size_t k = 0; k < out.size(); k += 2) {  // every other one back, the rest stay out this round
      out[k]->SetParent(nullptr, false);
      expected.push_back(out[k]);
    }
    std::erase_if(out, [](Node* n) { return n->Parent() == nullptr; });
    if (round % 10 == 9) {
      const long checking = gAllocations.load();  // the checks' own copies do not count
      ASSERT_EQ(roots(), expected) << "round " << round;
      for (std::size_t i = 0; i < expected.size(); i += 37) EXPECT_EQ(expected[i]->SiblingIndex(), i);
      EXPECT_EQ(s.Find(expected.back()->Name()), expected.back());
      before += gAllocations.load() - checking;
    }
  }
  EXPECT_EQ(gAllocations.load() - before, 0);
  EXPECT_EQ(roots(), expected);
  // A destroyed root leaves the list too.
  s.Destroy(expected[1]);
  s.FlushDestroyed();
  expected.erase(expected.begin() + 1);
  EXPECT_EQ(roots(), expected);
}
