#pragma once
// A coloured image: a sprite (rect, rounded box or icon glyph) tinted by Color.
// A Filled image shows only FillAmount of itself: horizontally or vertically from
// an edge, or as a pie (Radial360) from a side. The draw helpers below give the
// backend the visible part so every renderer fills the same way.
#include "platform/ui/Graphic.h"
#include "platform/ui/UISprite.h"

namespace engine {

enum class ImageType { Simple, Filled };
enum class ImageFillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
 public:
  // FillOrigin values. Horizontal: left or right edge; Vertical: bottom or top
  // edge; Radial360: the side the pie starts from.
  static constexpr int ORIGIN_LEFT = 0;
  static constexpr int ORIGIN_RIGHT = 1;
  static constexpr int ORIGIN_BOTTOM = 0;
  static constexpr int ORIGIN_TOP = 1;
  static constexpr int ORIGIN_360_BOTTOM = 0;
  static constexpr int ORIGIN_360_RIGHT = 1;
  static constexpr int ORIGIN_360_TOP = 2;
  static constexpr int ORIGIN_360_LEFT = 3;

  UISprite Sprite;
  ImageType Type = ImageType::Simple;
  ImageFillMethod FillMethod = ImageFillMethod::Horizontal;
  int FillOrigin = 0;
  bool FillClockwise = true;  // Radial360 only

  float FillAmount() const { return mFillAmount; }
  // Clamped to 0..1; a NaN leaves it unchanged.
  void SetFillAmount(float amount);

  // For a Simple image or a radial fill: the whole rect. For a horizontal or
  // vertical fill: the part of `rect` that shows.
  UIRect FilledRect(const UIRect& rect) const;
  // For a radial fill: the pie starts at `startDegrees` (counter-clockwise from
  // +x: bottom -90, right 0, top 90, left 180) and sweeps `sweepDegrees`
  // (negative when clockwise); the whole circle is 360.
  void RadialArc(float& startDegrees, float& sweepDegrees) const;

 private:
  float mFillAmount = 1.0f;
};

}  // namespace engine
