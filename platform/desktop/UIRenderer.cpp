/*
 * Turns a UI draw list into one vertex buffer and draws it with one shader. Prepare walks the
 * items in order and lets AddImage and AddText append quads, so later items blend over earlier
 * ones; Draw then uploads the buffer and issues a single call. Params in each vertex selects
 * between a box computed in the shader and a glyph from the distance-field atlas. Prepare also
 * gathers the screen rectangles of texts and opaque boxes. Create must succeed before Draw, as it
 * builds the program and finds the uniforms.
 */
#include "platform/desktop/UIRenderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <glm/gtc/constants.hpp>

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextGraphic.h"

namespace engine {

namespace {

// Pixel positions map to clip space without a y flip, so y = 0 is the bottom edge; on a screen
// 1000 pixels wide, x = 750 becomes 0.5.
const char* VERTEX = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec2 aHalf;
layout(location = 4) in vec4 aColor;
layout(location = 5) in vec4 aParams;
uniform vec2 uScreen;
out vec2 vUv;
out vec2 vLocal;
flat out vec2 vHalf;
out vec4 vColor;
flat out vec4 vParams;
void main() {
  vUv = aUv;
  vLocal = aLocal;
  vHalf = aHalf;
  vColor = aColor;
  vParams = aParams;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The box branch finds a distance that is negative inside and softens the edge over about a pixel:
// with half (50, 20), radius 8 and local (50, 0), q is (8, -12), d is 0 and coverage 0.5. The
// atlas distance is positive inside instead. The sign of the pie sweep gives its direction.
const char* FRAGMENT = R"(
in vec2 vUv;
in vec2 vLocal;
flat in vec2 vHalf;
in vec4 vColor;
flat in vec4 vParams;
uniform sampler2D uAtlas;
uniform float uEdge;
uniform float uScale;
out vec4 fragColor;
const float TAU = 6.28318530718;
void main() {
  float coverage;
  if (vParams.x < 0.5) {
    float r = min(vParams.y, min(vHalf.x, vHalf.y));
    vec2 q = abs(vLocal) - vHalf + r;
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    float w = max(fwidth(d), 1e-4);
    coverage = clamp(0.5 - d / w, 0.0, 1.0);
  } else {
    float d = (texture(uAtlas, vUv).r - uEdge) * uScale;
    float w = max(fwidth(d), 1e-4);
    coverage = clamp(d / w + 0.5, 0.0, 1.0);
  }
  if (vParams.w != 0.0) {
    float angle = atan(vLocal.y, vLocal.x);
    float along = vParams.w > 0.0 ? mod(angle - vParams.z, TAU) : mod(vParams.z - angle, TAU);
    if (along > abs(vParams.w)) coverage = 0.0;
  }
  float a = coverage * vColor.a;
  if (a <= 0.002) discard;
  fragColor = vec4(vColor.rgb, a);
}
)";

glm::vec2 ToScreen(const glm::mat3& m, glm::vec2 p) { return glm::vec2(m * glm::vec3(p, 1.0f)); }

}  // namespace

bool UIRenderer::Create(std::string& error) {
  if (!mProgram.Build("ui", VERTEX, FRAGMENT, error)) return false;
  uScreen = mProgram.Uniform("uScreen");
  uAtlas = mProgram.Uniform("uAtlas");
  uEdge = mProgram.Uniform("uEdge");
  uScale = mProgram.Uniform("uScale");
  // Six attributes, matching locations 0 to 5 in the shader and in Draw; a change to Vertex has to
  // touch each of these places.
  mBatch.Create(6);
  mVertices.reserve(8192);
  return true;
}

// Pushes exactly four vertices, on which QuadCount and Draw rely. Local is measured from `centre`,
// which need not be the quad's middle, so a clipped quad keeps the geometry of its whole shape.
void UIRenderer::AddQuad(const UIDrawItem& item, const UIRect& quad, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec2 centre,
                         glm::vec2 half, const glm::vec4& color, const glm::vec4& params) {
  const glm::vec2 corners[4] = {quad.Min, {quad.Max.x, quad.Min.y}, quad.Max, {quad.Min.x, quad.Max.y}};
  const glm::vec2 uvs[4] = {uvMin, {uvMax.x, uvMin.y}, uvMax, {uvMin.x, uvMax.y}};
  for (int i = 0; i < 4; ++i)
    mVertices.push_back({ToScreen(item.LocalToScreen, corners[i]), uvs[i], corners[i] - centre, half, color, params});
}

void UIRenderer::AddImage(const UIDrawItem& item, const Image& image, FontLibrary& fonts) {
  const UIRect full = item.LocalRect;
  // Written as a negated test so that a NaN size is rejected too.
  if (!(full.Width() > 0.0f && full.Height() > 0.0f)) return;
  const bool filled = image.Type == ImageType::Filled;
  if (filled && !(image.FillAmount() > 0.0f)) return;
  const bool radial = filled && image.FillMethod == ImageFillMethod::Radial360;
  const UIRect shown = radial ? full : image.FilledRect(full);
  glm::vec4 params(0.0f);
  // A full circle leaves the sweep at 0, which the shader reads as no cut.
  if (radial && image.FillAmount() < 1.0f) {
    float start = 0.0f, sweep = 360.0f;
    image.RadialArc(start, sweep);
    params.z = glm::radians(start);
    params.w = glm::radians(sweep);
  }
  // Taken from the full rect, not the shown part: a box 100 wide, filled from its left edge to the
  // middle, gets Local.x from -50 to 0, so its left corners stay round and the cut is straight.
  const glm::vec2 centre = full.Center();
  const glm::vec2 half = full.Size() * 0.5f;

  if (image.Sprite.Shape != ImageShape::Icon) {
    params.x = 0.0f;
    params.y = image.Sprite.Shape == ImageShape::RoundedBox ? std::max(image.Sprite.CornerRadius, 0.0f) : 0.0f;
    AddQuad(item, shown, glm::vec2(0.0f), glm::vec2(0.0f), centre, half, item.Color, params);
    return;
  }
  // An icon keeps its proportions and is centred in the rect.
  const Glyph& g = fonts.Get(FontFace::Icons, image.Sprite.Glyph);
  if (!g.Visible) return;
  const glm::vec2 box = g.BoxMax - g.BoxMin;
  if (!(box.x > 0.0f && box.y > 0.0f)) return;
  const float scale = std::min(full.Width() / box.x, full.Height() / box.y);
  const glm::vec2 boxCentre = (g.BoxMin + g.BoxMax) * 0.5f;
  UIRect quad{(g.QuadMin - boxCentre) * scale + centre, (g.QuadMax - boxCentre) * scale + centre};
  glm::vec2 uvMin = g.UvMin, uvMax = g.UvMax;
  if (!radial && filled) {
    // Clip the glyph to the filled part, moving its texture coordinates along.
    const UIRect clipped{glm::max(quad.Min, shown.Min), glm::min(quad.Max, shown.Max)};
    if (!(clipped.Width() > 0.0f && clipped.Height() > 0.0f)) return;
    // With a quad from x = 0 to 40 clipped at 30, t1.x is 0.75 and the texture span ends at three
    // quarters. The non-empty clip above rules out division by a zero size.
    const glm::vec2 t0 = (clipped.Min - quad.Min) / quad.Size();
    const glm::vec2 t1 = (clipped.Max - quad.Min) / quad.Size();
    const glm::vec2 du = g.UvMax - g.UvMin;
    uvMin = g.UvMin + du * t0;
    uvMax = g.UvMin + du * t1;
    quad = clipped;
  }
  params.x = 1.0f;
  AddQuad(item, quad, uvMin, uvMax, centre, half, item.Color, params);
}

void UIRenderer::AddText(const UIDrawItem& item, const TextGraphic& text, FontLibrary& fonts, int order) {
  if (!fonts.HasText()) return;
  // The label a focused text field edits gets a blinking caret.
  const TextField* field = text.GetNode()->GetComponentInParent<TextField>();
  if (field && !(field->IsFocused() && static_cast<const TextGraphic*>(field->TextComponent) == &text)) field = nullptr;
  const std::string& shown = text.DisplayText();
  // An empty text goes on only for its focused field, which still needs a layout to place the
  // caret.
  if (shown.empty() && !field) return;
  const auto& runs = text.Runs();
  TextLayout::Params p;
  p.Box = item.LocalRect;
  p.Alignment = text.Alignment;
  p.Wrap = text.WordWrap;
  const float base = text.FontSize();
  if (!(base > 0.0f)) return;
  p.EmptySize = base;
  if (text.AutoSize) {
    // The limits become factors of the base size: base 40, minimum 10 and maximum 60 give 0.25 to
    // 1.5. The outer max below keeps the range from turning inside out.
    const float lo = std::max(text.MinFontSize, 1.0f) / base;
    const float hi = std::max(text.MaxFontSize, text.MinFontSize) / base;
    p.SizeScale = mLayout.FitScale(fonts, shown, runs, p, lo, std::max(lo, hi));
  }
  mLayout.Build(fonts, shown, runs, p);
  const glm::vec4 params(1.0f, 0.0f, 0.0f, 0.0f);
  // Starts inverted so that the first corner sets both ends; if no glyph has ink it stays inverted
  // and is not recorded.
  UIRect ink{glm::vec2(1e9f), glm::vec2(-1e9f)};
  for (const LaidGlyph& g : mLayout.Glyphs()) {
    glm::vec4 color = text.RunColor(runs[static_cast<std::size_t>(g.Run)]);
    color.w *= item.GroupAlpha;
    if (!(color.w > 0.0f)) continue;
    AddQuad(item, UIRect{g.Min, g.Max}, g.UvMin, g.UvMax, glm::vec2(0.0f), glm::vec2(1.0f), color, params);
    // Nearly invisible glyphs are drawn but claim no screen space. Four corners are taken because
    // the transform may rotate the box.
    if (color.w > 0.05f && g.InkMax.x > g.InkMin.x) {
      for (const glm::vec2 c : {g.InkMin, g.InkMax, glm::vec2(g.InkMin.x, g.InkMax.y), glm::vec2(g.InkMax.x, g.InkMin.y)}) {
        const glm::vec2 s = ToScreen(item.LocalToScreen, c);
        ink.Min = glm::min(ink.Min, s);
        ink.Max = glm::max(ink.Max, s);
      }
    }
  }
  if (ink.Max.x > ink.Min.x) {
    mTextRects.push_back(ink);
    if (mCheck) mCheck->AddText({LayoutCheck::PathOf(text.GetNode()), ink, false, 0.0f, order});
  }
  if (!field) return;
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count();
  // Visible for 530 ms, then hidden for 530: 1000 / 530 is 1, so hidden, and 1100 / 530 is 2, so
  // shown.
  if ((ms / 530) % 2 != 0) return;
  glm::vec2 foot;
  float height = 0.0f;
  if (!mLayout.Caret(field->CaretByteOffset(), foot, height)) return;
  // At least 3 units, or 2 divided by the scale when that is more: 4 units at a scale of 0.5.
  const float width = std::max(3.0f, 2.0f / std::max(item.ScaleFactor, 1e-3f));
  const UIRect caret{{foot.x - width * 0.5f, foot.y}, {foot.x + width * 0.5f, foot.y + height}};
  glm::vec4 color = field->CaretColor;
  color.w *= item.GroupAlpha;
  AddQuad(item, caret, glm::vec2(0.0f), glm::vec2(0.0f), caret.Center(), caret.Size() * 0.5f, color, glm::vec4(0.0f));
}

void UIRenderer::Prepare(const std::vector<UIDrawItem>& items, FontLibrary& fonts) {
  mVertices.clear();
  mTextRects.clear();
  int order = 0;
  for (const UIDrawItem& item : items) {
    ++order;
    if (item.AsImage) {
      AddImage(item, *item.AsImage, fonts);
      // Boxes cover what lies under them; icons are glyphs and cover little.
      const Image& image = *item.AsImage;
      const bool opaque = item.Color.w >= LayoutCheck::OPAQUE_ALPHA;
      // Repeats AddImage's empty-fill test so that an undrawn image reserves no space. Translucent
      // boxes go only to the check, never to mTextRects.
      if ((mCheck || opaque) && image.Sprite.Shape != ImageShape::Icon && item.Color.w > 0.0f &&
          !(image.Type == ImageType::Filled && !(image.FillAmount() > 0.0f))) {
        const UIRect local = image.Type == ImageType::Filled && image.FillMethod != ImageFillMethod::Radial360
                                 ? image.FilledRect(item.LocalRect)
                                 : item.LocalRect;
        UIRect r{glm::vec2(1e9f), glm::vec2(-1e9f)};
        for (const glm::vec2 c : {local.Min, local.Max, glm::vec2(local.Min.x, local.Max.y), glm::vec2(local.Max.x, local.Min.y)}) {
          const glm::vec2 s = ToScreen(item.LocalToScreen, c);
          r.Min = glm::min(r.Min, s);
          r.Max = glm::max(r.Max, s);
        }
        if (opaque) mTextRects.push_back(r);
        if (mCheck) mCheck->AddBox(LayoutCheck::PathOf(image.GetNode()), r, order, item.Color.w);
      }
    } else if (item.AsText) {
      AddText(item, *item.AsText, fonts, order);
    }
  }
}

void UIRenderer::Draw(glm::ivec2 screen, GLuint atlas, RenderStats& stats) {
  if (mVertices.empty()) return;
  const std::size_t quads = mVertices.size() / 4;
  mBatch.Upload(mVertices.data(), mVertices.size() * sizeof(Vertex), quads);
  const auto attr = [](GLuint index, int size, std::size_t offset) {
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offset));
  };
  attr(0, 2, offsetof(Vertex, Position));
  attr(1, 2, offsetof(Vertex, Uv));
  attr(2, 2, offsetof(Vertex, Local));
  attr(3, 2, offsetof(Vertex, Half));
  attr(4, 4, offsetof(Vertex, Color));
  attr(5, 4, offsetof(Vertex, Params));
  mProgram.Use();
  glUniform2f(uScreen, static_cast<float>(screen.x), static_cast<float>(screen.y));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlas);
  glUniform1i(uAtlas, 0);
  glUniform1f(uEdge, FontLibrary::SDF_EDGE);
  glUniform1f(uScale, FontLibrary::SDF_PIXELS_PER_VALUE);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // The source alpha is weighted by ONE so that coverage adds up: 0.5 over 0.5 gives 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
  ++stats.DrawCalls;
  stats.UIQuads += static_cast<int>(quads);
  // Depth writes come back on because glClear obeys this mask too; blending, culling and the depth
  // test stay as set above.
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

}  // namespace engine
