#pragma once
// Lays out styled runs of a label into glyph quads inside a box: lines broken
// at spaces when they would overflow the width (a word wider than the box is
// broken where it overflows), '\n' breaks, alignment in nine ways. AutoSize
// labels use FitScale to find the largest size that fits. Coordinates are the
// box's units, y up. The buffers are reused, so laying out the same label
// every frame allocates nothing.
#include <span>
#include <string_view>
#include <vector>

#include "platform/desktop/FontLibrary.h"
#include "platform/ui/TextGraphic.h"
#include "platform/ui/TextRun.h"
#include "platform/ui/UIRect.h"

namespace engine {

struct LaidGlyph {
  glm::vec2 Min{0.0f}, Max{0.0f};      // quad corners (bottom-left, top-right)
  glm::vec2 UvMin{0.0f}, UvMax{0.0f};  // texture coordinates at Min and Max
  glm::vec2 InkMin{0.0f}, InkMax{0.0f};  // the outline's tight box, without the field's padding
  float Size = 0.0f;                   // font size of the glyph's run
  int Run = 0;                         // index into the runs
};

class TextLayout {
 public:
  struct Params {
    UIRect Box;
    TextAlignment Alignment = TextAlignment::MiddleCenter;
    bool Wrap = true;
    float SizeScale = 1.0f;    // multiplies every run's size
    float LineSpacing = 1.0f;  // multiple of the font's own line height
    float EmptySize = 0.0f;    // the line height of an empty text (for a caret), unscaled
  };

  // A label's text and runs (byte ranges into text).
  void Build(FontLibrary& fonts, std::string_view text, std::span<const TextRun> runs, const Params& params);
  // The largest scale within [minScale, maxScale] at which the text fits the box
  // without breaking a word; minScale when even that does not fit.
  float FitScale(FontLibrary& fonts, std::string_view text, std::span<const TextRun> runs, Params params,
                 float minScale, float maxScale);

  const std::vector<LaidGlyph>& Glyphs() const { return mGlyphs; }
  int LineCount() const { return static_cast<int>(mLines.size()); }
  float BlockWidth() const { return mBlockWidth; }
  float BlockHeight() const { return mBlockHeight; }
  // The text stays within the box and no word had to be split.
  bool Fits() const { return mFits; }
  // Where a caret before byte `offset` of the text stands: the foot of the
  // caret (at the line's descent) and its height. False when nothing was laid out.
  bool Caret(std::size_t offset, glm::vec2& foot, float& height) const;

  // Decodes one UTF-8 character at `i` and moves past it; bad bytes become U+FFFD.
  static char32_t NextCodePoint(std::string_view s, std::size_t& i);

 private:
  struct Item {
    const Glyph* G = nullptr;
    int Run = 0;
    float Size = 0.0f;
    float Advance = 0.0f;  // box units, kerning with the previous item included
    bool Space = false;
    bool Newline = false;
    std::uint32_t Byte = 0;  // where the character starts in the text
    float PenX = 0.0f;       // set when placed
    int Line = 0;
  };
  struct Line {
    int Begin = 0, End = 0;  // items
    float Width = 0.0f;
    float Size = 0.0f;  // largest run size on the line
    float Baseline = 0.0f;
    float StartX = 0.0f;
  };
  void Shape(FontLibrary& fonts, std::string_view text, std::span<const TextRun> runs, float scale);
  void BreakLines(float width, bool wrap);
  void FinishLine(int begin, int end);
  void Place(const Params& params, const FontLibrary& fonts);

  std::vector<Item> mItems;
  std::vector<Line> mLines;
  std::vector<LaidGlyph> mGlyphs;
  float mBlockWidth = 0.0f;
  float mBlockHeight = 0.0f;
  bool mBrokeWord = false;
  bool mFits = true;
  float mDescent = -0.2f;
  float mAscent = 0.8f;
  std::size_t mTextSize = 0;
};

}  // namespace engine
