#pragma once
// The tints a control gives its target graphic in each state. They multiply the
// graphic's own colour (through Graphic::Tint), times ColorMultiplier.
#include <glm/glm.hpp>

namespace engine {

struct ColorBlock {
  glm::vec4 NormalColor{1.0f};
  glm::vec4 PressedColor{0.784f, 0.784f, 0.784f, 1.0f};
  glm::vec4 DisabledColor{0.784f, 0.784f, 0.784f, 0.5f};
  float ColorMultiplier = 1.0f;
  float FadeDuration = 0.1f;  // unscaled seconds; 0 switches at once
};

}  // namespace engine
