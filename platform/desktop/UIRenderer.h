#pragma once
#include "platform/desktop/QuadBatch.h"
// Draws the UI draw list (canvases by sort order, hierarchy order within one)
// in screen pixels, in one draw call: rects and rounded boxes are shaded from
// their exact shape so corners stay smooth at any scale; icons and text are
// distance-field glyphs from the font atlas. Fill amounts clip horizontally or
// vertically, or cut a pie for radial fills; group alpha and control tints are
// already in each item's colour.
#include <string>
#include <vector>

#include "platform/desktop/LayoutCheck.h"
#include "platform/desktop/RenderStats.h"
#include "platform/desktop/ShaderProgram.h"
#include "platform/desktop/TextLayout.h"
#include "platform/ui/UIDrawItem.h"

namespace engine {

class Image;
class TextGraphic;

class UIRenderer {
 public:
  UIRenderer() = default;
  UIRenderer(const UIRenderer&) = delete;
  UIRenderer& operator=(const UIRenderer&) = delete;

  bool Create(std::string& error);
  // Turns the items into vertices (laying out text, baking new glyphs).
  void Prepare(const std::vector<UIDrawItem>& items, FontLibrary& fonts);
  void Draw(glm::ivec2 screen, GLuint atlas, RenderStats& stats);
  // While set, Prepare also lists the texts and opaque boxes it lays out there.
  void SetLayoutCheck(LayoutCheck* check) { mCheck = check; }
  int QuadCount() const { return static_cast<int>(mVertices.size() / 4); }
  // What world labels give way to: the ink rectangles of the texts and the
  // opaque boxes the last Prepare laid out (screen pixels).
  const std::vector<UIRect>& TextRects() const { return mTextRects; }

 private:
  struct Vertex {
    glm::vec2 Position;  // screen pixels
    glm::vec2 Uv;
    glm::vec2 Local;  // element units from the shape's centre
    glm::vec2 Half;   // the shape's half size
    glm::vec4 Color;
    glm::vec4 Params;  // x: 0 shape, 1 glyph; y: corner radius; z: pie start; w: pie sweep (radians, 0 none)
  };
  void AddImage(const UIDrawItem& item, const Image& image, FontLibrary& fonts);
  void AddText(const UIDrawItem& item, const TextGraphic& text, FontLibrary& fonts, int order);
  // A quad over `quad` (element units) of a shape centred at `centre`.
  void AddQuad(const UIDrawItem& item, const UIRect& quad, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec2 centre,
               glm::vec2 half, const glm::vec4& color, const glm::vec4& params);

  ShaderProgram mProgram;
  GLint uScreen = -1, uAtlas = -1, uEdge = -1, uScale = -1;
  QuadBatch mBatch;
  std::vector<Vertex> mVertices;
  TextLayout mLayout;
  LayoutCheck* mCheck = nullptr;
  std::vector<UIRect> mTextRects;
};

}  // namespace engine
