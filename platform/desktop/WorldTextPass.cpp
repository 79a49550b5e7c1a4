/*
 * Draws labels placed in the world, each glyph with an outline ring, from the distance-field
 * atlas. A frame runs Begin, Add for each label, Prepare, then Draw; the labels are held as plain
 * pointers, so the texts must still exist when Prepare runs. Prepare sorts by depth, drops labels
 * that are faded, tiny or in the way of others, and copies the glyphs of the rest into one shared
 * list, where each Placed owns a range. It then writes the vertices farthest first for Draw to
 * upload and render in one call.
 */
#include "platform/desktop/WorldTextPass.h"

#include <algorithm>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/WorldText.h"

namespace engine {

namespace {

const char* VERTEX = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aOutline;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out vec4 vOutline;
void main() {
  vUv = aUv;
  vColor = aColor;
  vOutline = aOutline;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Lays the fill over the ring and divides the colour by the combined alpha, because blending
// multiplies by alpha again. With fill 0.5 and both colours opaque, well inside the ring, a is 1
// and rgb an even mix of the two.
const char* FRAGMENT = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vOutline;
uniform sampler2D uAtlas;
uniform float uEdge;
uniform float uScale;
uniform float uOutline;
out vec4 fragColor;
void main() {
  // Distance to the outline in baked pixels, positive inside.
  float d = (texture(uAtlas, vUv).r - uEdge) * uScale;
  float w = max(fwidth(d), 1e-4);
  float fill = clamp(d / w + 0.5, 0.0, 1.0);
  float ring = clamp((d + uOutline) / w + 0.5, 0.0, 1.0) * vOutline.a;
  float a = fill * vColor.a + (1.0 - fill) * ring;
  if (a <= 0.003) discard;
  vec3 rgb = (vColor.rgb * fill * vColor.a + vOutline.rgb * (1.0 - fill) * ring) / a;
  fragColor = vec4(rgb, a);
}
)";

}  // namespace

bool WorldTextPass::Create(std::string& error) {
  if (!mProgram.Build("world text", VERTEX, FRAGMENT, error)) return false;
  uViewProj = mProgram.Uniform("uViewProj");
  uAtlas = mProgram.Uniform("uAtlas");
  uEdge = mProgram.Uniform("uEdge");
  uScale = mProgram.Uniform("uScale");
  uOutline = mProgram.Uniform("uOutline");
  mBatch.Create(4);
  mLabels.reserve(128);
  mVertices.reserve(4096);
  return true;
}

void WorldTextPass::Prepare(const FrameView& view, FontLibrary& fonts, const std::vector<UIRect>& uiTexts) {
  mVertices.clear();
  mPlaced.clear();
  mGlyphs.clear();
  // Comes after the clears, so a frame without a font or camera draws nothing rather than the
  // previous labels.
  if (!fonts.HasText() || !view.HasCamera) return;
  // Nearest first: where two labels would print over each other on the screen,
  // the nearer one (and any UI text) wins and the farther one waits its turn.
  std::sort(mLabels.begin(), mLabels.end(), [](const Label& a, const Label& b) { return a.Depth < b.Depth; });
  const float capHeight = std::max(fonts.Font(FontFace::Regular).CapHeight(), 0.1f);
  // Pixels covered by one unit at depth 1. With a projection term of 1 and a viewport 1000 high
  // this is 500, so a capital 0.1 high at depth 10 measures 5 pixels and passes MIN_CAP_PIXELS.
  const float pixelsPerUnit = view.Projection[1][1] * 0.5f * static_cast<float>(view.Viewport.y);
  const glm::vec2 viewport(view.Viewport);
  auto clashes = [](const UIRect& a, const UIRect& b) {
    const glm::vec2 o = glm::min(a.Max, b.Max) - glm::max(a.Min, b.Min);
    return o.x > LayoutCheck::MIN_OVERLAP_PIXELS && o.y > LayoutCheck::MIN_OVERLAP_PIXELS;
  };
  for (const Label& label : mLabels) {
    const WorldText& t = *label.Text;
    if (t.Text().empty()) continue;
    const Node* node = t.GetNode();
    // Full strength up to FADE_START and gone from FADE_END; a depth of 50, halfway between, gives
    // 0.5.
    float fade = 1.0f - glm::smoothstep(FADE_START, FADE_END, label.Depth);
    const glm::vec4 at = view.ViewProjection * glm::vec4(node->Position(), 1.0f);
    // The node's height on the screen as a fraction from the bottom: 0.85 lies midway in the band
    // and halves the fade. A node behind the camera has no such height and skips this step.
    if (at.w > 1e-4f) fade *= 1.0f - glm::smoothstep(BAND_FADE_START, BAND_FADE_END, at.y / at.w * 0.5f + 0.5f);
    if (!(fade > 0.01f)) continue;
    const glm::vec3 scale = node->LossyScale();
    // A depth of zero or less skips the size test, which would otherwise divide by it.
    if (label.Depth > 0.0f && t.FontSize * scale.y * pixelsPerUnit / label.Depth < MIN_CAP_PIXELS) continue;
    mRun = TextRun{};
    mRun.Length = static_cast<std::uint32_t>(t.Text().size());
    mRun.Size = t.FontSize / capHeight;  // FontSize is a capital's height
    mRun.Bold = t.Bold;
    TextLayout::Params p;
    p.Wrap = false;
    p.Alignment = t.Alignment == TextAlign::Left    ? TextAlignment::MiddleLeft
                  : t.Alignment == TextAlign::Right ? TextAlignment::MiddleRight
                                                    : TextAlignment::MiddleCenter;
    mLayout.Build(fonts, t.Text(), std::span<const TextRun>(&mRun, 1), p);
    glm::vec3 right = t.FaceCamera ? view.CameraRight : node->Right();
    glm::vec3 up = t.FaceCamera ? view.CameraUp : node->Up();
    right *= scale.x;
    up *= scale.y;
    const glm::vec3 origin = node->Position();
    // The ink's rectangle on the screen.
    UIRect ink{glm::vec2(1e9f), glm::vec2(-1e9f)};
    bool inFront = true;
    for (const LaidGlyph& g : mLayout.Glyphs()) {
      if (!(g.InkMax.x > g.InkMin.x)) continue;
      const glm::vec2 inks[4] = {g.InkMin, {g.InkMax.x, g.InkMin.y}, g.InkMax, {g.InkMin.x, g.InkMax.y}};
      for (const glm::vec2& c : inks) {
        const glm::vec4 clip = view.ViewProjection * glm::vec4(origin + right * c.x + up * c.y, 1.0f);
        // A corner at or behind the camera plane cannot be projected, and a rectangle from the
        // other corners would be wrong, so the whole label is dropped below.
        if (!(clip.w > 1e-4f)) {
          inFront = false;
          continue;
        }
        const glm::vec2 px = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * viewport;
        ink.Min = glm::min(ink.Min, px);
        ink.Max = glm::max(ink.Max, px);
      }
    }
    if (!inFront || !(ink.Max.x > ink.Min.x)) continue;
    // Only labels that were kept are in mPlaced, so one dropped here does not block those behind
    // it.
    bool free = true;
    for (const UIRect& r : uiTexts) free = free && !clashes(ink, r);
    for (const Placed& placed : mPlaced) free = free && !clashes(ink, placed.Ink);
    if (!free) continue;
    // Fill and outline fade by the same factor, so neither outlasts the other.
    glm::vec4 color = t.Color, outline = t.OutlineColor;
    color.w *= fade;
    outline.w *= fade;
    // The next label rebuilds mLayout, so the glyphs are copied out. The range is half-open, and
    // its end is filled in once they are appended.
    Placed placed{ink, origin, right, up, color, outline, mGlyphs.size(), 0};
    mGlyphs.insert(mGlyphs.end(), mLayout.Glyphs().begin(), mLayout.Glyphs().end());
    placed.GlyphEnd = mGlyphs.size();
    mPlaced.push_back(placed);
    // A label fading out is on its way off; it is judged while it still reads.
    if (mCheck && fade > 0.5f) mCheck->AddText({LayoutCheck::PathOf(node), ink, true, label.Depth, -1});
  }
  // Drawn far ones first, so the nearer ones blend over them.
  for (auto it = mPlaced.rbegin(); it != mPlaced.rend(); ++it) {
    for (std::size_t i = it->GlyphBegin; i < it->GlyphEnd; ++i) {
      const LaidGlyph& g = mGlyphs[i];
      const glm::vec2 corners[4] = {g.Min, {g.Max.x, g.Min.y}, g.Max, {g.Min.x, g.Max.y}};
      const glm::vec2 uvs[4] = {g.UvMin, {g.UvMax.x, g.UvMin.y}, g.UvMax, {g.UvMin.x, g.UvMax.y}};
      // Layout coordinates become world positions here: x runs along Right and y along Up, both
      // already scaled by the node.
      for (int k = 0; k < 4; ++k)
        mVertices.push_back(
            {it->Origin + it->Right * corners[k].x + it->Up * corners[k].y, uvs[k], it->Color, it->Outline});
    }
  }
}

void WorldTextPass::Draw(const FrameView& view, GLuint atlas, RenderStats& stats) {
  if (mVertices.empty()) return;
  const std::size_t quads = mVertices.size() / 4;
  mBatch.Upload(mVertices.data(), mVertices.size() * sizeof(Vertex), quads);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, Position)));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, Uv)));
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, Color)));
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, Outline)));
  mProgram.Use();
  glUniformMatrix4fv(uViewProj, 1, GL_FALSE, glm::value_ptr(view.ViewProjection));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlas);
  glUniform1i(uAtlas, 0);
  glUniform1f(uEdge, FontLibrary::SDF_EDGE);
  glUniform1f(uScale, FontLibrary::SDF_PIXELS_PER_VALUE);
  glUniform1f(uOutline, OUTLINE_PIXELS);
  // Nearer scene geometry hides a label, but labels write no depth, so the overlapping quads of
  // neighbouring glyphs do not cut into each other.
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
  ++stats.DrawCalls;
  stats.TextGlyphs += static_cast<int>(quads);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

}  // namespace engine
