/*
 * Reads a font file into memory and answers metric, outline and distance field queries through
 * stb_truetype. Load has to succeed before glyphs are measured or baked. Callers look up a glyph
 * index once and pass it to the other methods, which multiply font units by the scale that Load
 * worked out.
 */
#include "platform/desktop/SdfFont.h"

#include <stb/stb_truetype.h>

#include <cstdio>
#include <cstring>

namespace engine {

struct SdfFont::Face {
  stbtt_fontinfo Info{};
};

SdfFont::SdfFont() : mFace(std::make_unique<Face>()) {}
// Defined here because unique_ptr needs the complete Face to delete it.
SdfFont::~SdfFont() = default;

bool SdfFont::Load(const std::string& path, std::string& error) {
  // Stays false until the last step, so Bake refuses to work after a failed load.
  mLoaded = false;
  mPath = path;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    error = "cannot open font '" + path + "': " + std::strerror(errno);
    return false;
  }
  std::fseek(f, 0, SEEK_END);
  const long size = std::ftell(f);
  std::fseek(f, 0, SEEK_SET);
  if (size <= 0) {
    std::fclose(f);
    error = "font '" + path + "' is empty";
    return false;
  }
  // stb_truetype keeps a pointer into these bytes instead of copying them, so mData must stay
  // unchanged as long as the face is used.
  mData.resize(static_cast<std::size_t>(size));
  const std::size_t got = std::fread(mData.data(), 1, mData.size(), f);
  std::fclose(f);
  if (got != mData.size()) {
    error = "font '" + path + "' could not be read";
    return false;
  }
  const int offset = stbtt_GetFontOffsetForIndex(mData.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&mFace->Info, mData.data(), offset)) {
    error = "'" + path + "' is not a TrueType font";
    return false;
  }
  // Scales ascent minus descent to 1. With an ascent of 1500 and a descent of -500 the scale is
  // 1/2000, giving 0.75 and -0.25.
  mScale = stbtt_ScaleForPixelHeight(&mFace->Info, 1.0f);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&mFace->Info, &ascent, &descent, &gap);
  mAscent = static_cast<float>(ascent) * mScale;
  mDescent = static_cast<float>(descent) * mScale;
  mLineGap = static_cast<float>(gap) * mScale;
  float x0, y0, x1, y1;
  const int h = GlyphIndex(U'H');
  // The top of the H is the capital height; a face without one falls back to three quarters of the
  // ascent.
  mCapHeight = (h && Box(h, x0, y0, x1, y1)) ? y1 : mAscent * 0.75f;
  mLoaded = true;
  return true;
}

int SdfFont::GlyphIndex(char32_t codePoint) const {
  if (mData.empty()) return 0;
  return stbtt_FindGlyphIndex(&mFace->Info, static_cast<int>(codePoint));
}

float SdfFont::Advance(int glyph) const {
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&mFace->Info, glyph, &advance, &bearing);
  return static_cast<float>(advance) * mScale;
}

float SdfFont::Kerning(int left, int right) const {
  return static_cast<float>(stbtt_GetGlyphKernAdvance(&mFace->Info, left, right)) * mScale;
}

bool SdfFont::Box(int glyph, float& x0, float& y0, float& x1, float& y1) const {
  int ix0, iy0, ix1, iy1;
  if (stbtt_IsGlyphEmpty(&mFace->Info, glyph) || !stbtt_GetGlyphBox(&mFace->Info, glyph, &ix0, &iy0, &ix1, &iy1))
    return false;
  x0 = static_cast<float>(ix0) * mScale;
  y0 = static_cast<float>(iy0) * mScale;
  x1 = static_cast<float>(ix1) * mScale;
  y1 = static_cast<float>(iy1) * mScale;
  return true;
}

bool SdfFont::Bake(int glyph, float pixelsPerUnit, int padding, SdfBitmap& out) const {
  if (!mLoaded || stbtt_IsGlyphEmpty(&mFace->Info, glyph)) return false;
  int w = 0, h = 0, xoff = 0, yoff = 0;
  // Padding must be above zero, as it divides. With 8, values change by 16 per pixel: 0 at 8
  // pixels outside the edge, 192 at 4 pixels inside.
  unsigned char* sdf = stbtt_GetGlyphSDF(&mFace->Info, mScale * pixelsPerUnit, glyph, padding, 128,
                                         128.0f / static_cast<float>(padding), &w, &h, &xoff, &yoff);
  if (!sdf) return false;
  out.Pixels.assign(sdf, sdf + static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  out.Width = w;
  out.Height = h;
  out.OffsetX = xoff;
  out.OffsetY = yoff;
  // stb allocated the bitmap, so it is released here once the pixels are copied.
  stbtt_FreeSDF(sdf, nullptr);
  return true;
}

}  // namespace engine
