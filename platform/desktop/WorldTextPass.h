#pragma once
#include "platform/desktop/QuadBatch.h"
// World-space labels (WorldText) as signed-distance-field glyphs with an
// outline, far ones first, all in one draw call. A label that faces the camera
// turns with it; one that does not lies in its node's xy plane, read from -z.
#include <string>
#include <vector>

#include "platform/desktop/FrameView.h"
#include "platform/desktop/LayoutCheck.h"
#include "platform/desktop/RenderStats.h"
#include "platform/desktop/ShaderProgram.h"
#include "platform/desktop/TextLayout.h"

namespace engine {

class WorldText;

class WorldTextPass {
 public:
  // Outline thickness in baked pixels of the distance field.
  static constexpr float OUTLINE_PIXELS = 3.0f;
  // Labels fade out between these distances along the view: the far end of the
  // track is a blur of tiny numbers that only clutters what lies near.
  static constexpr float FADE_START = 42.0f;
  static constexpr float FADE_END = 58.0f;
  // Labels fade out as they rise into the top band of the screen, which belongs
  // to the HUD (level, coins, keys, progress): fractions of the height from the bottom.
  static constexpr float BAND_FADE_START = 0.82f;
  static constexpr float BAND_FADE_END = 0.88f;
  // Labels whose capitals would be shorter than this on screen are not drawn.
  static constexpr float MIN_CAP_PIXELS = 4.0f;

  WorldTextPass() = default;
  WorldTextPass(const WorldTextPass&) = delete;
  WorldTextPass& operator=(const WorldTextPass&) = delete;

  bool Create(std::string& error);
  void Begin() { mLabels.clear(); }
  void Add(const WorldText* text, float depth) { mLabels.push_back({depth, text}); }
  // Lays the labels out (baking any new glyph) into vertices. A label that
  // would print over one of `uiTexts` (the UI's texts and opaque boxes, screen
  // pixels) or over a nearer label is left out of this frame.
  void Prepare(const FrameView& view, FontLibrary& fonts, const std::vector<UIRect>& uiTexts);
  void Draw(const FrameView& view, GLuint atlas, RenderStats& stats);
  int GlyphCount() const { return static_cast<int>(mVertices.size() / 4); }
  // While set, Prepare also lists each label's rectangle on the screen there.
  void SetLayoutCheck(LayoutCheck* check) { mCheck = check; }

 private:
  struct Label {
    float Depth;
    const WorldText* Text;
  };
  struct Vertex {
    glm::vec3 Position;
    glm::vec2 Uv;
    glm::vec4 Color;
    glm::vec4 Outline;
  };
  ShaderProgram mProgram;
  GLint uViewProj = -1, uAtlas = -1, uEdge = -1, uScale = -1, uOutline = -1;
  QuadBatch mBatch;
  std::vector<Label> mLabels;
  std::vector<Vertex> mVertices;
  TextLayout mLayout;
  TextRun mRun;
  struct Placed {
    UIRect Ink;
    glm::vec3 Origin, Right, Up;
    glm::vec4 Color, Outline;
    std::size_t GlyphBegin, GlyphEnd;
  };
  std::vector<Placed> mPlaced;     // this frame's labels, nearest first
  std::vector<LaidGlyph> mGlyphs;  // their glyphs
  LayoutCheck* mCheck = nullptr;
};

}  // namespace engine
