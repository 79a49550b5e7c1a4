// Routing pointer events over an unchanging tree must not touch the heap: the
// game routes input every frame. Every allocation of this test program is
// counted, and the count must not move while a warmed-up tree routes input.
#include <atomic>
#include <cstdlib>
#include <new>

#include "UITestTree.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Slider.h"

namespace {
std::atomic<long> gAllocations{0};
}

// The counting replacement hands out malloc'd memory, so free is the matching
// release; GCC cannot see that through the replaced operators.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
// The nothrow forms too, so every form of new pairs with the deletes below.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

using namespace engine;
using namespace uitest;

namespace {
class Allocation : public UITree {};
}  // namespace

TEST_F(Allocation, RoutingAndDrawingAWarmTreeAllocateNothing) {
  Node* menu = Panel(canvasNode, "Menu", FullStretch());
  menu->AddComponent<UIGroup>();
  for (int i = 0; i < 20; ++i) {
    Button* b = ButtonNode(menu, "Button" + std::to_string(i), Centred({0, -900.0f + 90.0f * i}, {300, 80}));
    Panel(b->GetNode(), "Label", FullStretch())->AddComponent<RichText>()->SetText("<b>GO</b>");
  }
  Node* s = Panel(menu, "Slider", Centred({0, 600}, {800, 40}));
  s->AddComponent<Image>();
  s->AddComponent<Slider>();
  int& clicks = CountClicks(menu->GetChild(10)->GetComponent<Button>());
  std::vector<UIDrawItem> items;

  auto round = [&] {
    ui.PointerDown(0, {540, 960});
    ui.PointerMove(0, {542, 961});
    ui.PointerUp(0, {542, 961});
    ui.PointerDown(1, {200, 1560});
    for (int x = 200; x < 900; x += 50) ui.PointerMove(1, {float(x), 1560});
    ui.PointerUp(1, {950, 1560});  // past the end: clamped to the maximum
    ui.ProcessInput();
    ui.Raycast({540, 960});
    ui.CollectDrawList(items);
  };
  round();  // warm-up: reserves the buffers
  const long before = gAllocations.load();
  for (int i = 0; i < 5; ++i) round();
  EXPECT_EQ(gAllocations.load() - before, 0);
  EXPECT_EQ(clicks, 6);
  EXPECT_FLOAT_EQ(s->GetComponent<Slider>()->Value(), 1.0f);
}
