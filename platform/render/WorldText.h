#pragma once
// A text label placed in the world (price tags over gates, coin pop-ups). It
// faces the camera when drawn unless Billboard is false; its node's scale sizes it.
#include <glm/glm.hpp>
#include <string>
#include <string_view>

#include "platform/core/Component.h"

namespace engine {

enum class TextAlign : int { Left, Center, Right };

class WorldText : public Component {
 public:
  WorldText() = default;
  explicit WorldText(std::string text) : mText(std::move(text)) {}

  const std::string& Text() const { return mText; }
  void SetText(std::string_view text) {
    if (mText != text) mText.assign(text.data(), text.size());
  }
  glm::vec4 Color{1.0f};
  glm::vec4 OutlineColor{0.0f, 0.0f, 0.0f, 0.6f};
  float FontSize = 1.0f;  // height of a capital in world units before node scale
  TextAlign Alignment = TextAlign::Center;
  bool Bold = true;
  bool FaceCamera = true;

 private:
  std::string mText;
};

}  // namespace engine
