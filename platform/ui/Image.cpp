/*
 * Turns a fill fraction, kept within 0 to 1, into the part of an image to draw: a sub-rect for
 * straight fills, a start angle and sweep for a pie.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Image::SetFillAmount(float amount) {
  if (std::isnan(amount)) return;
  mFillAmount = std::clamp(amount, 0.0f, 1.0f);
}

// The edge at the origin stays put and the opposite one moves: x from 10 to 110 at 0.25 shows 10
// to 35 from the left, 85 to 110 from the right.
UIRect Image::FilledRect(const UIRect& rect) const {
  if (Type != ImageType::Filled) return rect;
  UIRect r = rect;
  const float f = mFillAmount;
  switch (FillMethod) {
    case ImageFillMethod::Horizontal:
      if (FillOrigin == ORIGIN_RIGHT)
        r.Min.x = rect.Max.x - rect.Width() * f;
      else
        r.Max.x = rect.Min.x + rect.Width() * f;
      break;
    case ImageFillMethod::Vertical:
      if (FillOrigin == ORIGIN_TOP)
        r.Min.y = rect.Max.y - rect.Height() * f;
      else
        r.Max.y = rect.Min.y + rect.Height() * f;
      break;
    case ImageFillMethod::Radial360:
      break;
  }
  return r;
}

void Image::RadialArc(float& startDegrees, float& sweepDegrees) const {
  switch (FillOrigin) {
    case ORIGIN_360_RIGHT:
      startDegrees = 0.0f;
      break;
    case ORIGIN_360_TOP:
      startDegrees = 90.0f;
      break;
    case ORIGIN_360_LEFT:
      startDegrees = 180.0f;
      break;
    default:
      startDegrees = -90.0f;
      break;
  }
  // A Filled image at 0.25 sweeps 90 degrees, given as -90 when clockwise.
  const float sweep = 360.0f * (Type == ImageType::Filled ? mFillAmount : 1.0f);
  sweepDegrees = FillClockwise ? -sweep : sweep;
}

}  // namespace engine
