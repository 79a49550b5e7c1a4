#pragma once
// One TrueType face read with stb_truetype. Metrics are in "size units": 1.0
// is the font size, the height from the lowest descender to the highest
// ascender, the way UI labels are sized. Glyphs are baked as signed distance
// fields so one bitmap draws crisp at every size.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct SdfBitmap {
  std::vector<std::uint8_t> Pixels;  // Width * Height, rows top to bottom
  int Width = 0;
  int Height = 0;
  // Top-left corner of the bitmap from the pen position, in baked pixels, y down.
  int OffsetX = 0;
  int OffsetY = 0;
};

class SdfFont {
 public:
  SdfFont();
  ~SdfFont();
  SdfFont(const SdfFont&) = delete;
  SdfFont& operator=(const SdfFont&) = delete;

  // Reads the file; false (with the reason in `error`) when it is missing or no font.
  bool Load(const std::string& path, std::string& error);
  bool Loaded() const { return mLoaded; }
  const std::string& Path() const { return mPath; }

  // 0 when the face has no glyph for the code point.
  int GlyphIndex(char32_t codePoint) const;
  float Ascent() const { return mAscent; }
  float Descent() const { return mDescent; }  // negative: below the baseline
  float LineGap() const { return mLineGap; }
  float CapHeight() const { return mCapHeight; }
  float Advance(int glyph) const;
  float Kerning(int left, int right) const;
  // The glyph's outline box in size units, y up: false for an empty glyph (a space).
  bool Box(int glyph, float& x0, float& y0, float& x1, float& y1) const;

  // Bakes the distance field at `pixelsPerUnit` pixels per size unit with
  // `padding` pixels around the outline: 128 is the edge, and the value falls by
  // 128 / padding per pixel outwards. False for an empty glyph.
  bool Bake(int glyph, float pixelsPerUnit, int padding, SdfBitmap& out) const;

 private:
  struct Face;
  std::unique_ptr<Face> mFace;
  std::vector<unsigned char> mData;
  std::string mPath;
  bool mLoaded = false;
  float mScale = 1.0f;  // font units -> size units
  float mAscent = 0.0f, mDescent = 0.0f, mLineGap = 0.0f, mCapHeight = 0.7f;
};

}  // namespace engine
