#include "platform/ui/TextGraphic.h"

#include <cmath>

namespace engine {

void TextGraphic::SetText(std::string_view text) {
  if (text == mText) return;
  mText.assign(text);
  Rebuild();
}

void TextGraphic::SetFontSize(float size) {
  if (!(size > 0.0f) || !std::isfinite(size) || size == mFontSize) return;
  mFontSize = size;
  Rebuild();
}

glm::vec4 TextGraphic::RunColor(const TextRun& run) const {
  const glm::vec4 label = TintedColor();
  if (!run.HasColor) return label;
  // Tag colours keep the label's alpha so a fading label fades all of its runs.
  return glm::vec4(glm::vec3(run.Color) * glm::vec3(Tint), run.Color.w * label.w);
}

}  // namespace engine
