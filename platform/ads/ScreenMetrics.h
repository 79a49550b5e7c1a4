#pragma once
// What the ad layer needs to know of the physical screen: its density and the
// inset at the bottom that the system keeps for itself (a home indicator or a
// gesture bar). The window front end fills these from the display; headless
// runs keep the baseline density of 160 dots per inch, where one
// density-independent point is one pixel.
namespace engine {

struct ScreenMetrics {
  static constexpr float BASELINE_DPI = 160.0f;

  float Dpi = BASELINE_DPI;
  float SafeAreaBottom = 0.0f;  // pixels

  // The process-wide values (main thread only).
  static ScreenMetrics& Current();
  // Pixels of a length given in density-independent points.
  float PointsToPixels(float points) const { return (Dpi > 0.0f ? Dpi : BASELINE_DPI) / BASELINE_DPI * points; }
};

}  // namespace engine
