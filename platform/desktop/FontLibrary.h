#pragma once
// The game's fonts (Roboto in four styles, Font Awesome 4.7 for icons) and one
// atlas of their glyphs as signed distance fields. Glyphs are baked the first
// time they are asked for, so start-up stays quick and any character the game
// shows appears; after that a lookup is a hash find, nothing is allocated.
// A character missing from a style falls back to the regular face, then to the
// icon font, so an icon code point can sit inside a label.
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/desktop/SdfFont.h"
#include "platform/ui/TextGraphic.h"

namespace engine {

enum class FontFace : int { Regular = 0, Bold, Italic, BoldItalic, Icons, COUNT };

struct Glyph {
  int Face = 0;
  int Index = 0;
  float Advance = 0.0f;  // size units
  bool Visible = false;  // false for spaces and glyphs the atlas had no room for
  // The quad to draw, from the pen position in size units (y up), padding included.
  glm::vec2 QuadMin{0.0f}, QuadMax{0.0f};
  // Texture coordinates of QuadMin and QuadMax.
  glm::vec2 UvMin{0.0f}, UvMax{0.0f};
  // The outline's tight box, for fitting icons.
  glm::vec2 BoxMin{0.0f}, BoxMax{0.0f};
};

class FontLibrary {
 public:
  static constexpr int ATLAS_SIZE = 2048;
  static constexpr float BAKE_PIXELS = 64.0f;  // pixels per size unit in the atlas
  static constexpr int SDF_PADDING = 8;        // pixels of distance around each outline
  // A distance field value v (0..1) is (v - SDF_EDGE) * SDF_PIXELS_PER_VALUE baked
  // pixels inside the outline.
  static constexpr float SDF_EDGE = 128.0f / 255.0f;
  static constexpr float SDF_PIXELS_PER_VALUE = 255.0f / (128.0f / SDF_PADDING);

  FontLibrary();
  // Loads the faces from the system's font folders; false when the regular
  // face is missing (text then draws nothing). Problems are logged.
  bool Load();
  bool LoadFace(FontFace face, const std::string& path);
  bool HasText() const { return mFonts[0].Loaded(); }

  static FontFace FaceFor(FontStyle style);
  static FontFace FaceFor(bool bold, bool italic);
  const SdfFont& Font(FontFace face) const { return mFonts[static_cast<int>(face)]; }

  // The glyph of a character in a face (with the fallbacks above).
  const Glyph& Get(FontFace face, char32_t codePoint);
  // Kerning between two glyphs of one face, size units.
  float Kerning(const Glyph& left, const Glyph& right) const;

  // --- the atlas ---
  const std::vector<std::uint8_t>& Pixels() const { return mPixels; }
  // Rows changed since the last MarkClean (an empty range when none).
  int DirtyRowBegin() const { return mDirtyBegin; }
  int DirtyRowEnd() const { return mDirtyEnd; }
  void MarkClean() {
    mDirtyBegin = ATLAS_SIZE;
    mDirtyEnd = 0;
  }
  int GlyphCount() const { return static_cast<int>(mGlyphs.size()); }

 private:
  Glyph Bake(FontFace face, int index);
  bool Place(int w, int h, int& x, int& y);

  SdfFont mFonts[static_cast<int>(FontFace::COUNT)];
  std::unordered_map<std::uint64_t, Glyph> mGlyphs;
  std::vector<std::uint8_t> mPixels;
  SdfBitmap mScratch;
  int mShelfX = 0, mShelfY = 0, mShelfHeight = 0;
  int mDirtyBegin = ATLAS_SIZE, mDirtyEnd = 0;
  bool mFullWarned = false;
  Glyph mEmpty;
};

}  // namespace engine
