#pragma once
// What a frame shows as text, as rectangles on the screen, and which of those
// a player cannot read: two texts whose ink overlaps, or a text that an opaque
// element drawn after it covers. The renderer fills it while it lays out a
// frame (UI labels, world labels projected through the camera, opaque UI
// boxes); Evaluate judges the frame.
//
// What is left out, and why: world labels farther than WORLD_DEPTH are the far
// end of the track, too small to be read and faded out by the renderer; texts
// and boxes under a full-screen backdrop belong to what a panel dims on
// purpose; a strip across the whole width (the advertising banner) is where the
// world scrolls out of view, so it hides world labels without clashing with
// them; a text that a box hides whole is out of sight, not misread (a
// button's twin standing in for its price); glyph-less or fully transparent
// texts are not seen at all.
#include <glm/glm.hpp>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/UIRect.h"

namespace engine {

class LayoutCheck {
 public:
  // World labels nearer than this (units along the camera's view) are judged.
  static constexpr float WORLD_DEPTH = 40.0f;
  // Overlaps thinner than this (pixels, both ways) are anti-aliasing, not clutter.
  static constexpr float MIN_OVERLAP_PIXELS = 1.5f;
  // A UI box at least this opaque covers what lies under it.
  static constexpr float OPAQUE_ALPHA = 0.9f;
  // A box over this share of the screen at this alpha is a panel's backdrop.
  static constexpr float BACKDROP_SHARE = 0.9f;
  static constexpr float BACKDROP_ALPHA = 0.5f;
  // How far in front of a world label a surface must be to hide it (units): a
  // label lies a little off its own plate, a flat one over its own bill.
  static constexpr float OCCLUSION_TOLERANCE = 0.5f;

  struct Text {
    std::string Name;
    UIRect Rect;  // screen pixels, y up, the glyphs' ink
    bool World = false;
    float Depth = 0.0f;  // world labels: distance along the view
    int Order = 0;       // drawing order; world labels come before every UI item
  };
  struct Box {
    std::string Name;
    UIRect Rect;
    int Order = 0;
    bool Backdrop = false;
    bool Strip = false;  // spans the screen's width
  };
  using Pair = std::pair<std::string, std::string>;

  void Begin(glm::vec2 screen);
  void AddText(Text text) { mTexts.push_back(std::move(text)); }
  // Hides what nearer meshes hide: each world label keeps only the part of its
  // rect where the frame's depth (rows from the bottom, window depth 0..1, as
  // seen through `inverseProjection`) shows nothing nearer than the label; a
  // label hidden whole is dropped.
  void Occlude(const std::vector<float>& depth, glm::ivec2 size, const glm::mat4& inverseProjection);
  // A UI box drawn at `order` with its final alpha.
  void AddBox(const std::string& name, const UIRect& rect, int order, float alpha);

  // The pairs of this frame that cannot be read (text with text, or text with
  // the box covering it), each once.
  std::vector<Pair> Evaluate() const;

  const std::vector<Text>& Texts() const { return mTexts; }
  const std::vector<Box>& Boxes() const { return mBoxes; }

  // Overlap of two rects in pixels along each axis (negative: apart).
  static glm::vec2 Overlap(const UIRect& a, const UIRect& b);
  // A node path for a name: up to three levels, "Parent/Child/Label".
  template <class NodeT>
  static std::string PathOf(const NodeT* node) {
    std::string out;
    for (int depth = 0; node && depth < 3; ++depth, node = node->Parent())
      out = out.empty() ? node->Name() : node->Name() + "/" + out;
    return out;
  }

 private:
  glm::vec2 mScreen{1.0f};
  std::vector<Text> mTexts;
  std::vector<Box> mBoxes;
};

}  // namespace engine
