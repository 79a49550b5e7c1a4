// The renderer on a scene of its own: every primitive, glass, shadows, labels,
// confetti and the UI, judged pixel by pixel.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>

#include "DemoScene.h"
#include "RenderFixture.h"
#include "platform/desktop/DebugOverlay.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/WorldText.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIEventSystem.h"

using visual::Picture;

namespace {

// Lighting changes brightness, not hue: compare colour directions.
float HueDistance(glm::vec3 a, glm::vec3 b) {
  // Scaling both to length 1 removes brightness: (0.2, 0.4, 0.1) and (0.1, 0.2, 0.05) come out at
  // distance 0.
  const float la = glm::length(a), lb = glm::length(b);
  // Near black has no usable direction and would divide by almost zero. The 2 is larger than any
  // distance between two colours without negative channels, which is at most about 1.41, so black
  // matches nothing.
  if (la < 1e-4f || lb < 1e-4f) return 2.0f;
  return glm::length(a / la - b / lb);
}

// The Rec. 709 weights, which add up to 1, so white gives 1 and green counts most.
float Luminance(glm::vec3 c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// Counts pixels where at least one channel differs by more than the threshold. The loops run over
// the size of a, so b must be at least as large.
int ChangedPixels(const Picture& a, const Picture& b, float threshold) {
  int n = 0;
  for (int y = 0; y < a.Height; ++y)
    for (int x = 0; x < a.Width; ++x)
      if (visual::MaxChannelDifference(a.At(x, y), b.At(x, y)) > threshold) ++n;
  return n;
}

// A UI element's rect in picture pixels (y from the top).
struct PixelRect {
  glm::vec2 Min, Max;
  // Takes fractions of the rect from its top left corner: (0.5, 0.5) is the middle, (0.95, 0.5)
  // near the right edge at half height.
  glm::vec2 At(float fx, float fy) const { return {Min.x + (Max.x - Min.x) * fx, Min.y + (Max.y - Min.y) * fy}; }
};
// ScreenRect has y going up, pictures have it going down, so the y values are flipped and swap
// roles: 100 to 200 in a picture 960 high becomes 760 to 860. The node must have a RectTransform,
// and the layout must use the picture's size for the result to be pixels.
PixelRect OnPicture(const engine::Node* n, const Picture& p) {
  const engine::UIRect r = n->GetComponent<engine::RectTransform>()->ScreenRect();
  const float h = static_cast<float>(p.Height);
  return {{r.Min.x, h - r.Max.y}, {r.Max.x, h - r.Min.y}};
}

}  // namespace

// Draw, Save, Project, PixelAt, Renderer and Window come from RenderFixture; the tests here build
// their own scenes.
class DemoSceneTest : public RenderFixture {};

// An otherwise empty scene leaves just the camera's gradient to look at. The bands averaged at the
// edges are 1% of the height, thin enough that the gradient hardly moves within them.
TEST_F(DemoSceneTest, SkyRunsFromTheBottomColourToTheTopColour) {
  engine::Scene scene("Sky");
  engine::Node* cam = scene.CreateNode("Camera");
  auto* c = cam->AddComponent<engine::Camera>();
  c->SkyTop = {0.20f, 0.40f, 0.90f, 1.0f};
  c->SkyBottom = {0.95f, 0.80f, 0.60f, 1.0f};
  scene.SetMainCamera(cam);
  const Picture p = Draw(&scene);
  EXPECT_LT(visual::MaxChannelDifference(p.Mean(0, 0, 1, 0.01f), glm::vec3(c->SkyTop)), 0.02f);
  EXPECT_LT(visual::MaxChannelDifference(p.Mean(0, 0.99f, 1, 1), glm::vec3(c->SkyBottom)), 0.02f);
  const glm::vec3 mid = p.Mean(0, 0.49f, 1, 0.51f);
  // Red runs from 0.20 at the top to 0.95 at the bottom, so the middle has to land between 0.30
  // and 0.85. A hard edge between two flat colours would pass the end checks but is likely to miss
  // this.
  EXPECT_GT(mid.r, c->SkyTop.r + 0.1f);
  EXPECT_LT(mid.r, c->SkyBottom.r - 0.1f);
  // Without a camera (the loading screen) the default sky still shows.
  const Picture none = Draw(nullptr);
  EXPECT_GT(none.LuminanceSpread(), 0.01f);
}

TEST_F(DemoSceneTest, EveryPrimitiveShowsInItsOwnColour) {
  DemoScene demo;
  demo.Build(false);
  const Picture p = Draw(&demo.Scene);
  Save(p, "demo-world");
  EXPECT_GT(p.LuminanceSpread(), 0.05f);
  // The backgrounds go first, so a piece that was not drawn is matched to floor or sky and fails.
  // They take indices 0 to 2, which is why piece i is expected at i + 3 below.
  std::vector<glm::vec3> candidates = {demo.FloorColor, glm::vec3(demo.Camera->SkyTop),
                                       glm::vec3(demo.Camera->SkyBottom)};
  for (const DemoPiece& piece : demo.Pieces) candidates.push_back(piece.Color);
  for (std::size_t i = 0; i < demo.Pieces.size(); ++i) {
    const DemoPiece& piece = demo.Pieces[i];
    // The node's centre is inside the solid, so its projection lands on the surface facing the
    // camera.
    const glm::vec3 seen = PixelAt(p, Project(piece.Node->Position(), p));
    std::size_t best = 0;
    for (std::size_t k = 1; k < candidates.size(); ++k)
      if (HueDistance(seen, candidates[k]) < HueDistance(seen, candidates[best])) best = k;
    EXPECT_EQ(best, i + 3) << piece.Node->Name() << " shows " << seen.r << "," << seen.g << "," << seen.b;
    // The hue comparison ignores brightness, so a nearly unlit piece could still match; this sets
    // a lower limit.
    EXPECT_GT(Luminance(seen), 0.15f) << piece.Node->Name() << " is too dark";
  }
  // Lit from above: a box's top is brighter than its side facing away from the light.
  const engine::Node* box = demo.Pieces[0].Node;
  const glm::vec3 top = PixelAt(p, Project(box->Position() + glm::vec3(0, 0.5f, 0), p) + glm::vec2(0, 2));
  // The camera is at z = -10, so the face at -0.5 from the centre is the one turned towards it.
  const glm::vec3 front = PixelAt(p, Project(box->Position() + glm::vec3(0, 0, -0.5f), p));
  EXPECT_NE(Luminance(top), Luminance(front));
}

// Draws the same view three times, with the glass, without it and with it opaque, then works out
// where the glass pixel lies between the other two.
TEST_F(DemoSceneTest, GlassBlendsWithWhatLiesBehindIt) {
  DemoScene demo;
  demo.Build(false);
  const glm::vec3 centre = demo.GlassBox->Position();
  const Picture glass = Draw(&demo.Scene);
  // The camera stays put for the three pictures, so this one pixel position serves them all.
  const glm::vec2 at = Project(centre, glass);
  demo.GlassBox->SetActive(false);
  const Picture behind = Draw(&demo.Scene);
  demo.GlassBox->SetActive(true);
  // A copy, so the demo's own Glass stays transparent. It keeps the tint, which leaves
  // transparency as the one property changed.
  engine::Material solid = demo.Glass;
  solid.Transparent = false;
  demo.GlassRenderer->SetMaterial(&solid);
  const Picture opaque = Draw(&demo.Scene);
  const glm::vec3 g = PixelAt(glass, at), b = PixelAt(behind, at), o = PixelAt(opaque, at);
  const glm::vec3 span = o - b;
  // The two ends must be clearly apart: the division below is by the squared length of this
  // difference, and a tiny one would make t meaningless.
  ASSERT_GT(glm::length(span), 0.1f) << "glass colour too close to what is behind it";
  // Projects the glass pixel onto the line from background to opaque colour: 0 is pure background,
  // 1 is fully opaque, and a plain blend at the material's alpha gives 0.65. The limits leave room
  // around that but rule out invisible and solid glass.
  const float t = glm::dot(g - b, span) / glm::dot(span, span);
  EXPECT_GT(t, 0.35f);
  EXPECT_LT(t, 0.95f);
}

TEST_F(DemoSceneTest, AFloatingBallCastsASoftShadowBelowIt) {
  DemoScene demo;
  demo.Build(false);
  const glm::vec3 ball = demo.FloatingBall->Position();
  // Both points are on the floor's top at y = 0: one straight below the ball at (-1.6, 0, 7.5),
  // the other well off to the side at (1.4, 0, 6.5).
  const glm::vec3 under(ball.x, 0.0f, ball.z), aside(ball.x + 3.0f, 0.0f, ball.z - 1.0f);
  const Picture lit = Draw(&demo.Scene);
  // The ball itself stays visible in both pictures, so a difference on the floor comes from its
  // shadow.
  demo.FloatingRenderer->CastShadows = false;
  const Picture unlit = Draw(&demo.Scene);
  Save(lit, "demo-shadow");
  const float shaded = Luminance(PixelAt(lit, Project(under, lit)));
  const float plain = Luminance(PixelAt(unlit, Project(under, unlit)));
  // With the next check this sets a band: if the bare floor has a luminance of 0.8, the shaded
  // spot must be between 0.32 and 0.72.
  EXPECT_LT(shaded, plain * 0.9f) << "no shadow under the ball";
  EXPECT_GT(shaded, plain * 0.4f) << "the shadow is too dark for a soft blob";
  EXPECT_LT(visual::MaxChannelDifference(PixelAt(lit, Project(aside, lit)), PixelAt(unlit, Project(aside, unlit))),
            0.01f)
      << "the shadow spreads too far";
}

TEST_F(DemoSceneTest, LabelsAndConfettiAreDrawn) {
  DemoScene demo;
  demo.Build(false);
  const Picture all = Draw(&demo.Scene);
  demo.Label->SetEnabled(false);
  const Picture noLabel = Draw(&demo.Scene);
  // The label returns before the confetti goes, so the last picture differs from the first by the
  // confetti alone. Clear discards the particles, which is why it comes last.
  demo.Label->SetEnabled(true);
  demo.Confetti->Clear();
  const Picture noConfetti = Draw(&demo.Scene);

  // The label: white glyphs in a dark outline around its anchor.
  const glm::vec2 at = Project(demo.Label->GetNode()->Position(), all);
  // Count takes its area as fractions of the picture, so the box of 120 by 50 pixels around the
  // anchor is converted. In a picture 540 wide, x = 300 gives about 0.44 to 0.67.
  const float fx0 = (at.x - 60) / all.Width, fx1 = (at.x + 60) / all.Width;
  const float fy0 = (at.y - 25) / all.Height, fy1 = (at.y + 25) / all.Height;
  EXPECT_GT(all.Count(glm::vec3(1.0f), 0.06f, fx0, fy0, fx1, fy1), 60) << "white glyph pixels";
  // The outline has an alpha of 0.9 and picks up a little of what is behind it, hence the wider
  // tolerance than for the white.
  EXPECT_GT(all.Count(glm::vec3(0.15f, 0.1f, 0.35f), 0.12f, fx0, fy0, fx1, fy1), 40) << "outline pixels";
  // No white is left in the same box without the label, so the glyph count above cannot come from
  // the background.
  EXPECT_EQ(noLabel.Count(glm::vec3(1.0f), 0.06f, fx0, fy0, fx1, fy1), 0);
  EXPECT_GT(ChangedPixels(all, noConfetti, 0.1f), 500) << "confetti pixels";
}

TEST_F(DemoSceneTest, UiShapesFillsAndIconsLandWhereTheLayoutPutsThem) {
  DemoScene demo;
  demo.Build(true);
  // Rects are compared with picture pixels, so the UI has to be laid out at the picture's size
  // before anything is located.
  demo.Scene.GetSystem<engine::UIEventSystem>().SetScreenSize({540.0f, 960.0f});
  const Picture p = Draw(&demo.Scene);
  Save(p, "demo-ui");
  const PixelRect panel = OnPicture(demo.Panel, p);
  // At half height the rounded corners do not cut into the panel, so a point this close to the
  // edge still shows its plain colour.
  EXPECT_LT(visual::MaxChannelDifference(PixelAt(p, panel.At(0.95f, 0.5f)), demo.PanelColor), 0.03f);
  // Rounded corners: the very corner of the panel's rect shows what is behind.
  EXPECT_GT(visual::MaxChannelDifference(PixelAt(p, panel.At(0.005f, 0.02f)), demo.PanelColor), 0.1f);
  // The yellow "$" of the rich text sits on the panel.
  EXPECT_GT(p.Count({1.0f, 210.0f / 255.0f, 63.0f / 255.0f}, 0.08f, panel.Min.x / p.Width, panel.Min.y / p.Height,
                    panel.Max.x / p.Width, panel.Max.y / p.Height),
            50);

  // A quarter of the dial is filled, clockwise from the top: the upper right.
  const PixelRect dial = OnPicture(demo.RadialFill->GetNode(), p);
  // The three dial points are about 0.42 of the width from the centre, inside the disc's 0.5. The
  // key icon covers the middle half, 0.25 to 0.75, so none of them falls on it.
  EXPECT_LT(visual::MaxChannelDifference(PixelAt(p, dial.At(0.8f, 0.2f)), demo.FillColor), 0.03f);
  EXPECT_GT(visual::MaxChannelDifference(PixelAt(p, dial.At(0.2f, 0.2f)), demo.FillColor), 0.2f);
  EXPECT_GT(visual::MaxChannelDifference(PixelAt(p, dial.At(0.8f, 0.8f)), demo.FillColor), 0.2f);

  // The bar is filled to 60% from the left.
  const PixelRect bar = OnPicture(demo.BarFill->GetNode(), p);
  EXPECT_LT(visual::MaxChannelDifference(PixelAt(p, bar.At(0.3f, 0.5f)), demo.FillColor), 0.03f);
  // Together with the next check this brackets the end of the fill: 57% is still filled and 65% is
  // not, so an end at 60% passes.
  EXPECT_LT(visual::MaxChannelDifference(PixelAt(p, bar.At(0.57f, 0.5f)), demo.FillColor), 0.03f);
  EXPECT_GT(visual::MaxChannelDifference(PixelAt(p, bar.At(0.65f, 0.5f)), demo.FillColor), 0.2f);

  // Eight icons at 80% group alpha: light pixels, none fully white.
  const engine::Node* icons = demo.Scene.Find("Canvas/Icons");
  ASSERT_NE(icons, nullptr);
  const PixelRect row = OnPicture(icons, p);
  const float fx0 = row.Min.x / p.Width, fy0 = row.Min.y / p.Height, fx1 = row.Max.x / p.Width,
              fy1 = row.Max.y / p.Height;
  // Accepts channels from 0.85 to 1. White at 80% over a background of 0.6 gives 0.8 + 0.2 * 0.6 =
  // 0.92. The minimum is 1200 pixels, an average of 150 per icon.
  EXPECT_GT(p.Count(glm::vec3(0.925f), 0.075f, fx0, fy0, fx1, fy1), 8 * 150);
  // At 80% a channel reaches 0.99 only over a background of 0.95 or more, so pure white here would
  // mean the group's alpha was not applied.
  EXPECT_EQ(p.Count(glm::vec3(1.0f), 0.01f, fx0, fy0, fx1, fy1), 0);
}

TEST_F(DemoSceneTest, ABusySceneStaysWithinTheDrawCallBudget) {
  DemoScene demo;
  demo.Build(true);
  demo.Scene.GetSystem<engine::UIEventSystem>().SetScreenSize({540.0f, 960.0f});
  // Milliseconds per frame, waiting for the GPU each time.
  const auto timeFrames = [&] {
    Draw(&demo.Scene);  // the first frame bakes glyphs
    constexpr int FRAMES = 30;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < FRAMES; ++i) {
      // Calls the renderer directly, so making a Picture is not part of the time. The glFinish
      // after it waits until the GPU is done; otherwise the clock might measure little more than
      // queuing commands.
      Renderer->Render(&demo.Scene, {540, 960});
      glFinish();
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / FRAMES;
  };
  const double small = timeFrames();
  // Copied to an int before the crowd is added, as the later frames change the statistics.
  const int smallCalls = Renderer->Stats().DrawCalls;
  std::printf("demo scene: %d draw calls, %.2f ms per frame\n", smallCalls, small);
  EXPECT_LT(smallCalls, 30);

  // 2400 objects bring 343 glass ones and 60 labels, which the minimums below are set against.
  demo.AddCrowd(2400);
  demo.Confetti->Emit(500);
  const double ms = timeFrames();
  const engine::RenderStats& s = Renderer->Stats();
  std::printf(
      "busy scene: %d meshes (%d transparent), %d shadows, %d particles, %d glyphs, %d UI quads: "
      "%d draw calls, %.2f ms per frame (%.2f ms on the CPU)\n",
      s.MeshInstances, s.TransparentInstances, s.ShadowBlobs, s.Particles, s.TextGlyphs, s.UIQuads, s.DrawCalls, ms,
      s.CpuMilliseconds);
  // Times depend on the machine, so they are printed and recorded; passing or failing rests on the
  // counts.
  RecordProperty("draw_calls", s.DrawCalls);
  RecordProperty("ms_per_frame", std::to_string(ms));
  // These two minimums give the draw call limit its meaning: few calls prove nothing if the
  // objects were left out. With one call per object, the crowd alone would need 2400 against a
  // limit of 150.
  EXPECT_GT(s.MeshInstances, 2000);
  EXPECT_GT(s.TransparentInstances, 300);
  EXPECT_LT(s.DrawCalls, 150);
  Save(Draw(&demo.Scene), "demo-busy");
}

TEST_F(DemoSceneTest, FlattenedMeshesLookLikeInstancedOnes) {
  // The browser's software fallback draws meshes and shadow volumes as vertices
  // placed on the CPU: the same picture as the instanced draws, rounded boxes,
  // capsules, glass and blob shadows included.
  DemoScene demo;
  demo.Build(true);
  demo.AddCrowd(300);
  const Picture instanced = Draw(&demo.Scene);
  // Kept as a number before the flattened frame is drawn, to compare the two paths afterwards.
  const int instancedCalls = Renderer->Stats().DrawCalls;
  Renderer->SetFlattenMeshes(true);
  const Picture flat = Draw(&demo.Scene);
  // Bound by reference, so the checks on s come before the Draw(nullptr) at the end, which renders
  // another frame.
  const engine::RenderStats& s = Renderer->Stats();
  // Switched back at once, so the empty picture below is drawn in the normal mode.
  Renderer->SetFlattenMeshes(false);
  Save(flat, "demo-flat");
  EXPECT_EQ(s.DrawCalls, instancedCalls);
  EXPECT_GT(s.MeshInstances, 300);
  // Differences of up to two steps of an 8-bit channel are taken as rounding. Beyond that fewer
  // than one pixel in a thousand may differ: at 540 by 960 that is at most 517.
  const int changed = ChangedPixels(instanced, flat, 2.0f / 255.0f);
  EXPECT_LT(changed, instanced.Width * instanced.Height / 1000) << changed << " pixels differ";
  // And it really draws them: without meshes the picture would be mostly sky.
  EXPECT_GT(ChangedPixels(instanced, Draw(nullptr), 0.1f), instanced.Width * instanced.Height / 10);
}

#ifdef CASHPRESS_HAVE_IMGUI
// Works on the window's real framebuffer instead of a Picture, since the overlay is drawn after
// Present.
TEST_F(DemoSceneTest, TheDebugOverlayDrawsOverThePresentedFrame) {
  engine::DebugOverlay overlay;
  ASSERT_TRUE(overlay.Init(Window.Handle(), Window.Context()));
  DemoScene demo;
  demo.Build(false);
  const glm::ivec2 size = Window.DrawableSize();
  const auto present = [&](bool withOverlay) {
    Renderer->Render(&demo.Scene, size);
    Renderer->Present(size);
    if (withOverlay) {
      overlay.Draw(Renderer->Stats(), 16.7);
      overlay.Draw(Renderer->Stats(), 16.7);  // a new ImGui window shows from its second frame
    }
    std::vector<std::uint8_t> px(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4);
    // Framebuffer 0 is the window's own. It is read from the back buffer before any swap, because
    // a swap leaves the back buffer's contents undefined.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    // Four bytes per pixel keep the rows on the default 4-byte alignment, so they fill px without
    // padding. The first row is the bottom one.
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
  };
  const auto plain = present(false);
  // The comparison frame makes no overlay call at all; the toggle takes effect in the second one.
  overlay.Toggle();
  const auto shown = present(true);
  // The window sits at the top-left corner: rows near the top of the framebuffer change.
  int changed = 0;
  // Rows count from the bottom, so the top of the window is at high y. The area is 50 rows by 190
  // columns, 9500 pixels, of which more than 1000 must change.
  for (int y = size.y - 60; y < size.y - 10; ++y)
    for (int x = 10; x < 200; ++x) {
      const std::size_t i =
          (static_cast<std::size_t>(y) * static_cast<std::size_t>(size.x) + static_cast<std::size_t>(x)) * 4;
      // Index i is the pixel's red byte, and that one channel decides. The bytes widen to int
      // before subtracting, so a negative difference does not wrap.
      if (std::abs(plain[i] - shown[i]) > 20) ++changed;
    }
  EXPECT_GT(changed, 1000);
  Window.Swap();
}
#endif
