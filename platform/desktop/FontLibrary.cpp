/*
 * Turns characters into glyphs ready to draw, each with its metrics, a quad and a place in one
 * shared atlas. Get looks in the cache first; on a miss it picks a loaded face, and Bake renders
 * the glyph, asks Place for room and copies the pixels in. Each copy widens the range of dirty
 * rows, which the texture upload reads and then resets through MarkClean. Glyphs are not evicted,
 * so once the atlas is full, new ones may stay invisible.
 */
#include "platform/desktop/FontLibrary.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

constexpr const char* ROBOTO_DIRS[] = {
    "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/",
    "/usr/share/fonts/truetype/roboto/hinted/",
    "/usr/share/fonts/truetype/roboto/",
};
constexpr const char* FACE_FILES[] = {"Roboto-Regular.ttf", "Roboto-Bold.ttf", "Roboto-Italic.ttf",
                                      "Roboto-BoldItalic.ttf"};
constexpr const char* ICON_FONT = "/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf";

// The face fills the upper 32 bits and the character the lower, so pairs cannot collide: face 1
// with 'A' (0x41) gives 0x100000041.
std::uint64_t Key(int face, std::uint32_t codePoint) { return (static_cast<std::uint64_t>(face) << 32) | codePoint; }

}  // namespace

FontLibrary::FontLibrary() : mPixels(static_cast<std::size_t>(ATLAS_SIZE) * ATLAS_SIZE, 0) { mGlyphs.reserve(1024); }

bool FontLibrary::LoadFace(FontFace face, const std::string& path) {
  std::string error;
  if (mFonts[static_cast<int>(face)].Load(path, error)) return true;
  spdlog::warn("FontLibrary : {}", error);
  return false;
}

bool FontLibrary::Load() {
  for (int f = 0; f < 4; ++f) {
    bool loaded = false;
    for (const char* dir : ROBOTO_DIRS) {
      std::string error;
      if (mFonts[f].Load(std::string(dir) + FACE_FILES[f], error)) {
        loaded = true;
        break;
      }
    }
    if (!loaded) spdlog::warn("FontLibrary : {} not found (install fonts-roboto)", FACE_FILES[f]);
  }
  LoadFace(FontFace::Icons, ICON_FONT);
  if (!HasText()) spdlog::error("FontLibrary : no regular text face; labels will not be drawn");
  return HasText();
}

FontFace FontLibrary::FaceFor(bool bold, bool italic) {
  if (bold && italic) return FontFace::BoldItalic;
  if (bold) return FontFace::Bold;
  if (italic) return FontFace::Italic;
  return FontFace::Regular;
}

FontFace FontLibrary::FaceFor(FontStyle style) {
  switch (style) {
    case FontStyle::Bold:
      return FontFace::Bold;
    case FontStyle::Italic:
      return FontFace::Italic;
    case FontStyle::BoldItalic:
      return FontFace::BoldItalic;
    case FontStyle::Normal:
      break;
  }
  return FontFace::Regular;
}

const Glyph& FontLibrary::Get(FontFace face, char32_t codePoint) {
  const auto requested = Key(static_cast<int>(face), codePoint);
  if (auto it = mGlyphs.find(requested); it != mGlyphs.end()) return it->second;

  // The first face that has the character: the style, regular, the icons.
  int chosen = -1, index = 0;
  const int order[] = {static_cast<int>(face), static_cast<int>(FontFace::Regular), static_cast<int>(FontFace::Icons)};
  for (int f : order) {
    if (!mFonts[f].Loaded()) continue;
    if (int g = mFonts[f].GlyphIndex(codePoint); g != 0) {
      chosen = f;
      index = g;
      break;
    }
  }
  if (chosen < 0) {
    // Nothing has it: the style's own "missing" box, so the gap shows.
    for (int f : order)
      if (mFonts[f].Loaded()) {
        // The index stays 0, which is the missing-character glyph of a TrueType font.
        chosen = f;
        break;
      }
    // Nothing is cached here, so the character is searched for again if a face is loaded later.
    if (chosen < 0) return mEmpty;
  }
  // Stored under the face asked for, not the one found, so a fallback is searched for only once.
  // The reference stays valid as the map grows, because unordered_map does not move its elements.
  return mGlyphs.emplace(requested, Bake(static_cast<FontFace>(chosen), index)).first->second;
}

float FontLibrary::Kerning(const Glyph& left, const Glyph& right) const {
  // Glyph indices belong to one font, so a pair from two faces has no common kerning table.
  if (left.Face != right.Face) return 0.0f;
  return mFonts[left.Face].Kerning(left.Index, right.Index);
}

bool FontLibrary::Place(int w, int h, int& x, int& y) {
  // Glyphs fill shelves from left to right. At x 2000 a glyph 50 wide would end at 2050, past
  // 2048, so a new shelf starts below the tallest glyph of this one. The spare pixel between
  // neighbours keeps linear filtering from mixing them.
  if (mShelfX + w > ATLAS_SIZE) {
    mShelfX = 0;
    mShelfY += mShelfHeight + 1;
    mShelfHeight = 0;
  }
  if (w > ATLAS_SIZE || mShelfY + h > ATLAS_SIZE) return false;
  x = mShelfX;
  y = mShelfY;
  mShelfX += w + 1;
  mShelfHeight = std::max(mShelfHeight, h);
  return true;
}

Glyph FontLibrary::Bake(FontFace face, int index) {
  const SdfFont& font = mFonts[static_cast<int>(face)];
  Glyph g;
  g.Face = static_cast<int>(face);
  g.Index = index;
  g.Advance = font.Advance(index);
  float x0, y0, x1, y1;
  // The early returns leave Visible false but keep the advance, so a space still moves the pen.
  if (!font.Box(index, x0, y0, x1, y1)) return g;
  g.BoxMin = {x0, y0};
  g.BoxMax = {x1, y1};
  if (!font.Bake(index, BAKE_PIXELS, SDF_PADDING, mScratch)) return g;
  int ax = 0, ay = 0;
  if (!Place(mScratch.Width, mScratch.Height, ax, ay)) {
    if (!mFullWarned) spdlog::warn("FontLibrary : the glyph atlas is full; new characters are not drawn");
    mFullWarned = true;
    return g;
  }
  for (int row = 0; row < mScratch.Height; ++row)
    std::memcpy(&mPixels[static_cast<std::size_t>(ay + row) * ATLAS_SIZE + static_cast<std::size_t>(ax)],
                &mScratch.Pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(mScratch.Width)],
                static_cast<std::size_t>(mScratch.Width));
  mDirtyBegin = std::min(mDirtyBegin, ay);
  mDirtyEnd = std::max(mDirtyEnd, ay + mScratch.Height);

  const float inv = 1.0f / BAKE_PIXELS;
  // The bitmap's y runs down and the quad's runs up, hence the signs: offset -52 and height 60
  // give a bottom of -8 / 64 = -0.125 and a top of 52 / 64 = 0.8125.
  g.QuadMin = {static_cast<float>(mScratch.OffsetX) * inv,
               -static_cast<float>(mScratch.OffsetY + mScratch.Height) * inv};
  g.QuadMax = {static_cast<float>(mScratch.OffsetX + mScratch.Width) * inv,
               -static_cast<float>(mScratch.OffsetY) * inv};
  const float a = 1.0f / ATLAS_SIZE;
  // UvMin belongs to the quad's bottom corner, so it takes the glyph's last row and UvMax its
  // first.
  g.UvMin = {static_cast<float>(ax) * a, static_cast<float>(ay + mScratch.Height) * a};
  g.UvMax = {static_cast<float>(ax + mScratch.Width) * a, static_cast<float>(ay) * a};
  g.Visible = true;
  return g;
}

}  // namespace engine
