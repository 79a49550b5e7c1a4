#pragma once
// The creative capture panel's controls on the 1080x1920 reference canvas: the
// free-camera sliders, the sky and ground colour controls, the switches and the
// actions, and the small button that opens the panel, which sits on the canvas
// outside the panel so that it stays tappable while the panel is hidden.
#include <vector>

struct PanelLayout;
class CreativePanel;
class UIPanel;
namespace engine {
class Node;
}

class CreativeLayout {
 public:
  CreativeLayout() = delete;

  // The sliders' ranges: offset in world units, field of view and angles in degrees.
  static constexpr float OFFSET_X_MIN = -15.0f, OFFSET_X_MAX = 15.0f;
  static constexpr float OFFSET_Y_MIN = 1.0f, OFFSET_Y_MAX = 40.0f;
  static constexpr float OFFSET_Z_MIN = -40.0f, OFFSET_Z_MAX = 15.0f;
  static constexpr float FOV_MIN = 20.0f, FOV_MAX = 100.0f;
  static constexpr float PAN_MIN = -180.0f, PAN_MAX = 180.0f;
  static constexpr float TILT_MIN = -30.0f, TILT_MAX = 90.0f;

  // Builds the controls under the panel's node and the open button on the
  // canvas; the in-game panels of the table become the elements the panel hides.
  static void Build(PanelLayout& b, CreativePanel* panel, engine::Node* canvas, const std::vector<UIPanel*>& table);
};
