/*
 * Checks what the UI hands to a renderer: which graphics are listed, in what order, and with what
 * colour, rectangle and transform. The tests build a scene, collect the draw list and compare its
 * items with values worked out by hand. The last test needs no list and asks an image directly
 * which part of it a fill amount leaves visible.
 */
#include <string>
#include <vector>

#include "UITestTree.h"
#include "platform/ui/Text.h"

using namespace engine;
using namespace uitest;

namespace {

class DrawList : public UITree {
 protected:
  // Refills items as a side effect, so a test can call this for the order and then inspect the
  // same items. Collecting replaces the old contents; it does not append.
  std::vector<std::string> Names() {
    ui.CollectDrawList(items);
    std::vector<std::string> out;
    for (const auto& i : items) out.push_back(i.Source->GetNode()->Name());
    return out;
  }
  std::vector<UIDrawItem> items;
};

}  // namespace

TEST_F(DrawList, GroupAlphaMultipliesDownNestedGroups) {
  Node* outer = Panel(canvasNode, "Outer", FullStretch());
  auto* outerGroup = outer->AddComponent<UIGroup>();
  Node* inner = Panel(outer, "Inner", FullStretch());
  auto* innerGroup = inner->AddComponent<UIGroup>();
  Image* img = ImageNode(inner, "Img", Centred({0, 0}, {100, 100}));
  img->Color = glm::vec4(1, 0.5f, 0, 0.8f);
  outerGroup->Alpha = 0.5f;
  innerGroup->Alpha = 0.5f;

  EXPECT_FLOAT_EQ(UIGroup::Effective(img->GetNode()).Alpha, 0.25f);
  ui.CollectDrawList(items);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_FLOAT_EQ(items[0].GroupAlpha, 0.25f);
  // The image's own 0.8 times the groups' 0.25.
  EXPECT_FLOAT_EQ(items[0].Color.w, 0.2f);
  EXPECT_FLOAT_EQ(items[0].Color.y, 0.5f) << "alpha only: the colour stays";
  EXPECT_EQ(items[0].AsImage, img);

  // Counted as 1, so only the outer 0.5 remains; unclamped, the product would be 0.85.
  innerGroup->Alpha = 1.7f;  // clamped
  EXPECT_FLOAT_EQ(UIGroup::Effective(img->GetNode()).Alpha, 0.5f);
  outerGroup->Alpha = 0.0f;  // a closed panel draws nothing
  EXPECT_TRUE(Names().empty());
}

TEST_F(DrawList, HierarchyOrderThenCanvasSortOrderAndResolvedScreenRects) {
  // Half the reference size in both directions, so a canvas unit is half a pixel and the centre is
  // (270, 480).
  ui.SetScreenSize({540, 960});
  Node* back = Panel(canvasNode, "Back", FullStretch());
  back->AddComponent<Image>();
  ImageNode(back, "BackChild", Centred({0, 0}, {200, 200}));
  Text* label = Panel(canvasNode, "Label", Centred({0, 0}, {400, 100}))->AddComponent<Text>();
  label->SetText("LEVEL 3");
  // Three ways to be left out of the list: an inactive node, a disabled component and a colour
  // with zero alpha.
  ImageNode(canvasNode, "Hidden", Centred({0, 0}, {100, 100}))->GetNode()->SetActive(false);
  ImageNode(canvasNode, "Off", Centred({0, 0}, {100, 100}))->SetEnabled(false);
  ImageNode(canvasNode, "Clear", Centred({0, 0}, {100, 100}))->Color.w = 0.0f;

  Node* topNode = scene.CreateNode("Top");
  topNode->AddComponent<Canvas>()->SortOrder = 2;
  ImageNode(topNode, "TopImg", FullStretch());
  // Created last but drawn first, which shows that sort order decides between canvases, not
  // creation order.
  Node* lowNode = scene.CreateNode("Low");
  lowNode->AddComponent<Canvas>()->SortOrder = -1;
  ImageNode(lowNode, "LowImg", FullStretch());

  EXPECT_EQ(Names(), (std::vector<std::string>{"LowImg", "Back", "BackChild", "Label", "TopImg"}));
  const UIDrawItem& child = items[2];
  EXPECT_FLOAT_EQ(child.ScaleFactor, 0.5f);
  // 200 units become 100 pixels, 50 to each side of the centre: x 220..320 and y 430..530.
  EXPECT_EQ(child.ScreenBounds.Min, glm::vec2(220, 430));
  EXPECT_EQ(child.ScreenBounds.Max, glm::vec2(320, 530));
  // The third component of 1 makes the matrix apply its translation; with 0 the corner would only
  // be scaled.
  const glm::vec3 corner = child.LocalToScreen * glm::vec3(child.LocalRect.Max, 1.0f);
  EXPECT_EQ(glm::vec2(corner), glm::vec2(320, 530));
  EXPECT_EQ(items[3].AsText, label);
  EXPECT_EQ(items[4].SortOrder, 2);
}

TEST_F(DrawList, ImageFillGivesTheVisiblePart) {
  Image* img = ImageNode(canvasNode, "Bar", Centred({0, 0}, {200, 100}));
  const UIRect full{{-100, -50}, {100, 50}};
  img->SetFillAmount(0.25f);
  EXPECT_EQ(img->FilledRect(full).Max, full.Max) << "a simple image ignores the fill";
  img->Type = ImageType::Filled;
  struct Case {
    ImageFillMethod Method;
    int Origin;
    UIRect Shown;
  };
  // A quarter of the 200 x 100 rectangle is a strip 50 wide or 25 high, lying against the edge
  // where the fill starts.
  const Case cases[] = {
      {ImageFillMethod::Horizontal, Image::ORIGIN_LEFT, {{-100, -50}, {-50, 50}}},
      {ImageFillMethod::Horizontal, Image::ORIGIN_RIGHT, {{50, -50}, {100, 50}}},
      {ImageFillMethod::Vertical, Image::ORIGIN_BOTTOM, {{-100, -50}, {100, -25}}},
      {ImageFillMethod::Vertical, Image::ORIGIN_TOP, {{-100, 25}, {100, 50}}},
  };
  for (const auto& c : cases) {
    img->FillMethod = c.Method;
    img->FillOrigin = c.Origin;
    const UIRect r = img->FilledRect(full);
    EXPECT_EQ(r.Min, c.Shown.Min) << int(c.Method) << "/" << c.Origin;
    EXPECT_EQ(r.Max, c.Shown.Max) << int(c.Method) << "/" << c.Origin;
  }
  img->FillMethod = ImageFillMethod::Radial360;
  img->FillOrigin = Image::ORIGIN_360_TOP;
  float start = 0, sweep = 0;
  img->RadialArc(start, sweep);
  // Angles are in degrees and grow counterclockwise from the right, so 90 is the top. A quarter of
  // 360 swept clockwise gives -90.
  EXPECT_FLOAT_EQ(start, 90.0f);
  EXPECT_FLOAT_EQ(sweep, -90.0f) << "clockwise, a quarter";

  // The setter stores the clamped amount, so reading it back gives 1 and not 3.
  img->SetFillAmount(3.0f);
  EXPECT_FLOAT_EQ(img->FillAmount(), 1.0f);
  img->SetFillAmount(-1.0f);
  EXPECT_FLOAT_EQ(img->FillAmount(), 0.0f);
}
