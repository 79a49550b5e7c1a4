#pragma once
// Root of a screen-space UI tree. The layout is authored on a reference canvas
// of 1080x1920 units and scaled to the window like a canvas scaler in "match
// width or height" mode: the scale is 2^lerp(log2(w / 1080), log2(h / 1920), m).
//
// We match the width (m = 0) by default: this is a portrait game whose screens
// are built from rows spanning the width, and phones differ mostly in height.
// Matching the width keeps every row intact; a taller screen simply gets a taller
// canvas that the anchored panels absorb. A landscape window would squeeze the
// canvas, so a canvas meant for one can set m = 1 (match height).
//
// Screen pixels have their origin at the bottom-left, y up. Several canvases
// stack by SortOrder (higher on top); equal orders stack in creation order.
#include <cstdint>
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/ui/UILayout.h"

namespace engine {

class UIEventSystem;

class Canvas final : public Component {
 public:
  static constexpr float REFERENCE_WIDTH = 1080.0f;
  static constexpr float REFERENCE_HEIGHT = 1920.0f;

  Canvas();

  glm::vec2 ReferenceResolution{REFERENCE_WIDTH, REFERENCE_HEIGHT};
  float MatchWidthOrHeight = 0.0f;  // 0: match width, 1: match height
  int SortOrder = 0;

  // The window in pixels; the event system sets it on every canvas.
  glm::vec2 ScreenSize() const { return mScreenSize; }
  void SetScreenSize(glm::vec2 size) { mScreenSize = size; }

  // Screen pixels per canvas unit. An empty or unusable size gives 1.
  float ScaleFactor() const;
  // The canvas in canvas units (the screen divided by the scale).
  glm::vec2 Size() const { return mScreenSize / ScaleFactor(); }
  glm::vec2 ScreenToCanvas(glm::vec2 screen) const { return screen / ScaleFactor(); }
  glm::vec2 CanvasToScreen(glm::vec2 canvas) const { return canvas * ScaleFactor(); }
  // The root rect: (0,0) to Size(), identity matrix.
  UILayout RootLayout() const;
  // Creation order, the tie-break of equal sort orders.
  std::uint64_t Serial() const { return mSerial; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  glm::vec2 mScreenSize{REFERENCE_WIDTH, REFERENCE_HEIGHT};
  std::uint64_t mSerial;
};

}  // namespace engine
