/*
 * Judges whether the texts of one frame can be read, using only rectangle arithmetic in screen
 * pixels. Begin sets the screen size and empties both lists, so it has to run before texts and
 * boxes are added. Occlude then trims or drops world labels by the frame's depth values, and has
 * to follow the texts and precede Evaluate to have an effect. Evaluate reads the lists without
 * changing them, first choosing the texts worth judging and then testing those against each other
 * and against later boxes.
 */
#include "platform/desktop/LayoutCheck.h"

#include <algorithm>
#include <cmath>

namespace engine {

void LayoutCheck::Begin(glm::vec2 screen) {
  // At least one pixel each way, so the screen rectangle is never empty.
  mScreen = glm::max(screen, glm::vec2(1.0f));
  mTexts.clear();
  mBoxes.clear();
}

void LayoutCheck::AddBox(const std::string& name, const UIRect& rect, int order, float alpha) {
  const UIRect screen{glm::vec2(0.0f), mScreen};
  const glm::vec2 o = Overlap(rect, screen);
  if (!(o.x > 0.0f && o.y > 0.0f)) return;
  // Only the part on screen counts: on 1000 x 500 a backdrop needs 450000 visible pixels. Alpha
  // 0.5 is enough here, while a smaller box below 0.9 is dropped on the next line.
  const bool backdrop = alpha >= BACKDROP_ALPHA && o.x * o.y >= BACKDROP_SHARE * mScreen.x * mScreen.y;
  if (!backdrop && alpha < OPAQUE_ALPHA) return;
  mBoxes.push_back({name, rect, order, backdrop, o.x >= 0.95f * mScreen.x});
}

void LayoutCheck::Occlude(const std::vector<float>& depth, glm::ivec2 size, const glm::mat4& inverseProjection) {
  // With too few depth values for the size, the texts stay as they were.
  if (size.x <= 0 || size.y <= 0 || depth.size() < static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y))
    return;
  constexpr int COLUMNS = 6, ROWS = 3;
  std::vector<Text> kept;
  kept.reserve(mTexts.size());
  for (Text& t : mTexts) {
    if (!t.World) {
      kept.push_back(std::move(t));
      continue;
    }
    // Starts inside out, so the first visible cell sets both corners; if no cell is visible it
    // stays that way and the label is dropped below.
    UIRect seen{glm::vec2(1e9f), glm::vec2(-1e9f)};
    const glm::vec2 cell = t.Rect.Size() / glm::vec2(COLUMNS, ROWS);
    for (int j = 0; j < ROWS; ++j)
      for (int i = 0; i < COLUMNS; ++i) {
        // Samples sit at cell centres: a 60 x 30 label has 10 x 10 cells, the first sampled 5
        // pixels in from its corner.
        const glm::vec2 p = t.Rect.Min + cell * (glm::vec2(i, j) + 0.5f);
        const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
        if (x < 0 || y < 0 || x >= size.x || y >= size.y) continue;
        const float d = depth[static_cast<std::size_t>(y) * static_cast<std::size_t>(size.x) + static_cast<std::size_t>(x)];
        bool visible = d >= 1.0f;  // nothing drawn there
        if (!visible) {
          // Under a perspective projection view depth depends on window depth alone, so the
          // screen's centre serves for every pixel.
          const glm::vec4 v = inverseProjection * glm::vec4(0.0f, 0.0f, d * 2.0f - 1.0f, 1.0f);
          visible = std::abs(v.z / v.w) >= t.Depth - OCCLUSION_TOLERANCE;
        }
        if (!visible) continue;
        seen.Min = glm::min(seen.Min, p - cell * 0.5f);
        seen.Max = glm::max(seen.Max, p + cell * 0.5f);
      }
    if (!(seen.Max.x > seen.Min.x)) continue;
    t.Rect = seen;
    kept.push_back(std::move(t));
  }
  mTexts.swap(kept);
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
  // A box that hides a whole text stands in its place (a button's twin over its
  // price); only a text left partly showing is spoiled.
  auto hides = [](const UIRect& box, const UIRect& text) {
    return box.Min.x <= text.Min.x + 1.0f && box.Min.y <= text.Min.y + 1.0f && box.Max.x >= text.Max.x - 1.0f &&
           box.Max.y >= text.Max.y - 1.0f;
  };
  auto outOfSight = [&](const Text& t) {
    for (const Box& b : mBoxes) {
      if (b.Backdrop || b.Order <= t.Order) continue;
      if (hides(b.Rect, t.Rect)) return true;
      // A world label reaching under the banner strip is scrolling out of view.
      const glm::vec2 o = Overlap(b.Rect, t.Rect);
      if (t.World && b.Strip && o.x > 0.0f && o.y > 0.0f) return true;
    }
    return false;
  };
  std::vector<const Text*> judged;
  for (const Text& t : mTexts) {
    // A text of the same order as the topmost backdrop is dropped too.
    if (t.Order <= floor) continue;
    if (t.World && t.Depth > WORLD_DEPTH) continue;
    if (outOfSight(t)) continue;
    const glm::vec2 on = Overlap(t.Rect, screen);
    if (!(on.x > MIN_OVERLAP_PIXELS && on.y > MIN_OVERLAP_PIXELS)) continue;
    judged.push_back(&t);
  }
  std::vector<Pair> pairs;
  auto crosses = [](const UIRect& a, const UIRect& b) {
    const glm::vec2 o = Overlap(a, b);
    return o.x > MIN_OVERLAP_PIXELS && o.y > MIN_OVERLAP_PIXELS;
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
  // Texts can share a name, so a pair can repeat; unique removes only neighbours, hence the sort.
  std::sort(pairs.begin(), pairs.end());
  pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
  return pairs;
}

}  // namespace engine
