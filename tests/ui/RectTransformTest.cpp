/*
 * Checks how a rect resolves from anchors, pivot, position and size, first to canvas units and
 * then to screen pixels. Each test hangs rects under the fixture's canvas node and reads them back
 * right after a change, with no frame run in between, so the getters must answer from the current
 * values. The first test holds the screen at the reference size to see layout alone; the others
 * change the screen, the node's own transform and the size setter.
 */
#include <cmath>

#include "UITestTree.h"

using namespace engine;
using namespace uitest;

namespace {

void ExpectRect(const UIRect& r, glm::vec2 min, glm::vec2 max, const std::string& what) {
  EXPECT_NEAR(r.Min.x, min.x, 1e-3f) << what;
  EXPECT_NEAR(r.Min.y, min.y, 1e-3f) << what;
  EXPECT_NEAR(r.Max.x, max.x, 1e-3f) << what;
  EXPECT_NEAR(r.Max.y, max.y, 1e-3f) << what;
}

struct LayoutCase {
  const char* Name;
  Box Parent;          // laid out on the 1080x1920 canvas
  Box Child;           // laid out in the parent
  glm::vec2 Min, Max;  // the child's canvas rect
};

class RectLayout : public UITree {};

}  // namespace

TEST_F(RectLayout, AnchorsPivotPositionAndSizeResolveOnTheReferenceCanvas) {
  const Box full = FullStretch();
  const Box centred400 = Centred({0, 0}, {400, 400});  // (340,760)-(740,1160)
  // On each axis the size is the anchor span times the parent's size, plus the size delta.
  // "Stretched with margins" is 1080 - 100 = 980 wide around x = 540, so it runs from 50 to 1030.
  // In the top-right case the pivot lands at (1080 - 20, 1920 - 30), and the 100x50 box reaches
  // left and down from there to (960, 1840).
  const LayoutCase cases[] = {
      {"stretched", full, full, {0, 0}, {1080, 1920}},
      {"stretched with margins", full, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -200}}, {50, 100}, {1030, 1820}},
      {"stretched, offset", full, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {30, -40}, {0, 0}}, {30, -40}, {1110, 1880}},
      {"centred", full, Centred({10, 20}, {200, 100}), {450, 930}, {650, 1030}},
      {"top-right corner, pivot at its corner",
       full,
       {{1, 1}, {1, 1}, {1, 1}, {-20, -30}, {100, 50}},
       {960, 1840},
       {1060, 1890}},
      {"bottom-left corner, pivot at its corner", full, {{0, 0}, {0, 0}, {0, 0}, {5, 5}, {10, 10}}, {5, 5}, {15, 15}},
      {"bottom strip", full, {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 150}}, {0, 0}, {1080, 150}},
      {"pivot off-centre", full, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {100, 40}}, {540, 920}, {640, 960}},
      {"nested, top-left of a centred parent",
       centred400,
       {{0, 1}, {0, 1}, {0, 1}, {10, -10}, {50, 50}},
       {350, 1100},
       {400, 1150}},
      {"nested, stretched with margins",
       centred400,
       {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}},
       {360, 780},
       {720, 1140}},
      {"nested, right half", centred400, {{0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, {540, 760}, {740, 1160}},
  };
  for (const auto& c : cases) {
    Node* parent = Panel(canvasNode, "Parent", c.Parent);
    RectTransform* child = AddRect(scene.CreateNode("Child", parent), c.Child);
    ExpectRect(child->CanvasRect(), c.Min, c.Max, c.Name);
    // Scale 1 on a reference-sized screen: pixels equal units.
    ExpectRect(child->ScreenRect(), c.Min, c.Max, c.Name);
    // The cases share one canvas and leave their nodes behind, so the finished parent is only
    // switched off.
    parent->SetActive(false);
  }
}

TEST_F(RectLayout, CanvasScalesToTheWindowMatchingItsWidth) {
  RectTransform* topBar =
      AddRect(scene.CreateNode("TopBar", canvasNode), {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 200}});

  // Matching the width gives 540 / 1080 = 0.5, so the 200-unit bar covers 100 pixels, from 860 to
  // 960.
  ui.SetScreenSize({540, 960});  // the desktop window: exactly half the reference
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.5f);
  ExpectRect(topBar->ScreenRect(), {0, 860}, {540, 960}, "half-size window");

  ui.SetScreenSize({1080, 2400});  // a taller phone keeps the width, gains height
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.0f);
  ExpectRect(topBar->CanvasRect(), {0, 2200}, {1080, 2400}, "tall phone");

  // At 1 only the height counts: 1920 / 1920 = 1, although the width ratio is 2.
  canvas->MatchWidthOrHeight = 1.0f;
  ui.SetScreenSize({2160, 1920});
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.0f);
  // The blend is 2^(0.5 * 1 + 0.5 * 0), about 1.414, where a plain average would give 1.5. The
  // screen size is not set again, so the scale has to follow the field by itself.
  canvas->MatchWidthOrHeight = 0.5f;  // log blend of 2 and 1
  EXPECT_NEAR(canvas->ScaleFactor(), std::sqrt(2.0f), 1e-5f);

  ui.SetScreenSize({0, 0});  // a minimised window must not divide by zero
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.0f);
}

TEST_F(RectLayout, NodeScaleAndRotationApplyAboutThePivotAndPositionZIsIgnored) {
  Node* n = Panel(canvasNode, "N", Centred({0, 0}, {200, 100}));
  auto* rt = n->GetComponent<RectTransform>();

  n->SetLocalScale(2.0f);
  ExpectRect(rt->CanvasRect(), {340, 860}, {740, 1060}, "scaled about the centre pivot");
  RectTransform* child = AddRect(scene.CreateNode("Child", n), {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10}});
  ExpectRect(child->CanvasRect(), {340, 860}, {360, 880}, "child of a scaled parent");

  n->SetLocalScale(1.0f);
  // The turn swaps the half extents 100 and 50, so the upright box around it spans 540 ± 50 by 960
  // ± 100.
  n->SetLocalEulerAngles({0, 0, 90});
  ExpectRect(rt->CanvasRect(), {490, 860}, {590, 1060}, "quarter turn");
  glm::vec2 local;
  ASSERT_TRUE(rt->ScreenToLocal({540, 1050}, local));  // above the centre: on the turned box's +x side
  EXPECT_NEAR(local.x, 90.0f, 1e-3f);
  EXPECT_NEAR(local.y, 0.0f, 1e-3f);

  n->SetLocalEulerAngles({0, 0, 0});
  n->SetLocalPosition({15, -5, 300});
  ExpectRect(rt->CanvasRect(), {455, 905}, {655, 1005}, "local position x/y add, z ignored");

  // A zero x scale flattens the box, so no inverse can map a screen point back into it. The hit
  // test must answer false even at the box's centre.
  n->SetLocalScale(glm::vec3(0.0f, 1.0f, 1.0f));
  EXPECT_TRUE(rt->Layout().Degenerate());
  EXPECT_FALSE(rt->ContainsScreenPoint({555, 955}));
}

TEST_F(RectLayout, SetSizeKeepsTheAnchors) {
  RectTransform* rt =
      AddRect(scene.CreateNode("Bar", canvasNode), {{0.25f, 0.5f}, {0.75f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 40}});
  EXPECT_FLOAT_EQ(rt->Width(), 540.0f);
  // The size asked for is the total. The anchors already span 540 units, so the width delta
  // becomes 600 - 540 = 60.
  rt->SetSize({600, 80});
  EXPECT_FLOAT_EQ(rt->Width(), 600.0f);
  EXPECT_FLOAT_EQ(rt->Height(), 80.0f);
  EXPECT_FLOAT_EQ(rt->SizeDelta.x, 60.0f);
}
