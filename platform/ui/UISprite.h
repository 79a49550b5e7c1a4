#pragma once
// What an image shows. Looks are procedural: a plain rect, a rounded box, or an
// icon glyph of Font Awesome (by code point, e.g. 0xF005 for a star). A sprite is
// a plain value, so a panel can keep arrays of them and swap them in.
#include <cstdint>

namespace engine {

enum class ImageShape { Rect, RoundedBox, Icon };

struct UISprite {
  ImageShape Shape = ImageShape::Rect;
  float CornerRadius = 0.0f;  // canvas units, RoundedBox only
  std::uint32_t Glyph = 0;    // code point, Icon only

  static UISprite Box() { return {}; }
  static UISprite Rounded(float radius) { return {ImageShape::RoundedBox, radius, 0}; }
  static UISprite Icon(std::uint32_t codePoint) { return {ImageShape::Icon, 0.0f, codePoint}; }
  bool operator==(const UISprite&) const = default;
};

}  // namespace engine
