#include "platform/desktop/LayoutCheck.h"

#include <algorithm>

namespace engine {

void LayoutCheck::Begin(glm::vec2 screen) {
  mScreen = glm::max(screen, glm::vec2(1.0f));
  mTexts.clear();
  mBoxes.clear();
}

void LayoutCheck::AddBox(const std::string& name, const UIRect& rect, int order, float alpha) {
  const UIRect screen{glm::vec2(0.0f), mScreen};
  const glm::vec2 o = Overlap(rect, screen);
  if (!(o.x > 0.0f && o.y > 0.0f)) return;
  const bool backdrop = alpha >= BACKDROP_ALPHA && o.x * o.y >= BACKDROP_SHARE * mScreen.x * mScreen.y;
  if (!backdrop && alpha < OPAQUE_ALPHA) return;
  mBoxes.push_back({name, rect, order, backdrop, o.x >= 0.95f * mScreen.x});
}

glm::vec2 LayoutCheck::Overlap(const UIRect& a, const UIRect& b) {
  return glm::min(a.Max, b.Max) - glm::max(a.Min, b.Min);
}

std::vector<LayoutCheck::Pair> LayoutCheck::Evaluate() const {
  // Everything drawn before the topmost backdrop sits under a panel.
  int floor = -2;
  for (const Box& b : mBoxes)
    if (b.Backdrop) floor = std::max(floor, b.Order);
  const UIRect screen{glm::vec2(0.0f), mScreen};
  std::vector<const Text*> judged;
  for (const Text& t : mTexts) {
    if (t.Order <= floor) continue;
    if (t.World && t.Depth > WORLD_DEPTH) continue;
    const glm::vec2 on = Overlap(t.Rect, screen);
    if (!(on.x > MIN_OVERLAP_PIXELS && on.y > MIN_OVERLAP_PIXELS)) continue;
    judged.push_back(&t);
  }
  std::vector<Pair> pairs;
  auto crosses = [](const UIRect& a, const UIRect& b) {
    const glm::vec2 o = Overlap(a, b);
    return o.x > MIN_OVERLAP_PIXELS && o.y > MIN_OVERLAP_PIXELS;
  };
  // A box that hides a whole text stands in its place (a button's twin over its
  // price); only a text left partly showing is spoiled.
  auto hides = [](const UIRect& box, const UIRect& text) {
    return box.Min.x <= text.Min.x + 1.0f && box.Min.y <= text.Min.y + 1.0f && box.Max.x >= text.Max.x - 1.0f &&
           box.Max.y >= text.Max.y - 1.0f;
  };
  for (std::size_t i = 0; i < judged.size(); ++i) {
    const Text& a = *judged[i];
    for (std::size_t j = i + 1; j < judged.size(); ++j) {
      const Text& b = *judged[j];
      if (crosses(a.Rect, b.Rect)) pairs.emplace_back(a.Name, b.Name);
    }
    for (const Box& box : mBoxes) {
      if (box.Backdrop || box.Order <= a.Order || box.Order <= floor || (a.World && box.Strip)) continue;
      if (crosses(a.Rect, box.Rect) && !hides(box.Rect, a.Rect)) pairs.emplace_back(a.Name, box.Name);
    }
  }
  std::sort(pairs.begin(), pairs.end());
  pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
  return pairs;
}

}  // namespace engine
