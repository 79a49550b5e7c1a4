#pragma once
#include "platform/desktop/QuadBatch.h"
// World-space labels (WorldText) as signed-distance-field glyphs with an
// outline, far ones first, all in one draw call. A label that faces the camera
// turns with it; one that does not lies in its node's xy plane, read from -z.
#include <string>
#include <vector>

#include "platform/desktop/FrameView.h"
#include "platform/desktop/RenderStats.h"
#include "platform/desktop/ShaderProgram.h"
#include "platform/desktop/TextLayout.h"

namespace engine {

class WorldText;

class WorldTextPass {
 public:
  // Outline thickness in baked pixels of the distance field.
  static constexpr float OUTLINE_PIXELS = 3.0f;

  WorldTextPass() = default;
  WorldTextPass(const WorldTextPass&) = delete;
  WorldTextPass& operator=(const WorldTextPass&) = delete;

  bool Create(std::string& error);
  void Begin() { mLabels.clear(); }
  void Add(const WorldText* text, float depth) { mLabels.push_back({depth, text}); }
  // Lays the labels out (baking any new glyph) into vertices.
  void Prepare(const FrameView& view, FontLibrary& fonts);
  void Draw(const FrameView& view, GLuint atlas, RenderStats& stats);
  int GlyphCount() const { return static_cast<int>(mVertices.size() / 4); }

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
};

}  // namespace engine
