/*
 * Lays out a grid of colour buttons and reports the colour of the one pressed. BuildSwatches gets
 * each cell's colour from SwatchColor, stores the buttons row by row and subscribes each to Pick,
 * which raises the event. Swatch and SetInteractable work on that stored list, so they find
 * nothing until BuildSwatches has run.
 */
#include "tools/ColorPicker.h"

#include <cmath>
#include <string>

#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {

// Takes a hue in degrees, not negative, with s and v in 0..1. c is the gap between the largest and
// smallest channel, and x is the middle channel, which ramps within each 60 degree sector. Hue 30
// at full strength gives hp 0.5 and x 0.5, so (1, 0.5, 0).
glm::vec3 FromHsv(float h, float s, float v) {
  const float c = v * s;
  const float hp = std::fmod(h, 360.0f) / 60.0f;
  const float x = c * (1.0f - std::fabs(std::fmod(hp, 2.0f) - 1.0f));
  glm::vec3 rgb(0.0f);
  if (hp < 1.0f)
    rgb = {c, x, 0.0f};
  else if (hp < 2.0f)
    rgb = {x, c, 0.0f};
  else if (hp < 3.0f)
    rgb = {0.0f, c, x};
  else if (hp < 4.0f)
    rgb = {0.0f, x, c};
  else if (hp < 5.0f)
    rgb = {x, 0.0f, c};
  else
    rgb = {c, 0.0f, x};
  return rgb + glm::vec3(v - c);
}

}  // namespace

glm::vec4 ColorPicker::SwatchColor(int column, int row) {
  if (row >= ROWS - 1) {
    // Dividing by COLUMNS - 1 lets the row reach both ends: column 0 is white, column 11 black.
    const float grey = 1.0f - static_cast<float>(column) / static_cast<float>(COLUMNS - 1);
    return {grey, grey, grey, 1.0f};
  }
  // Pale, soft, full and deep strengths of each hue.
  static constexpr float SATURATION[] = {0.3f, 0.6f, 1.0f, 1.0f};
  // Both tables need one entry for each row above the greys.
  static constexpr float VALUE[] = {1.0f, 1.0f, 1.0f, 0.55f};
  // Dividing by COLUMNS keeps the last column from repeating red: steps of 30 degrees end at 330.
  const float hue = 360.0f * static_cast<float>(column) / static_cast<float>(COLUMNS);
  return glm::vec4(FromHsv(hue, SATURATION[row], VALUE[row]), 1.0f);
}

void ColorPicker::BuildSwatches(engine::Scene& scene) {
  mSwatches.clear();
  mSubscriptions.Clear();
  const float w = 1.0f / COLUMNS;
  const float h = 1.0f / ROWS;
  for (int row = 0; row < ROWS; ++row) {
    for (int column = 0; column < COLUMNS; ++column) {
      engine::Node* n = scene.CreateNode("Swatch" + std::to_string(row) + "_" + std::to_string(column), GetNode());
      auto* rect = n->AddComponent<engine::RectTransform>();
      // Row 0 at the top.
      rect->SetAnchors({w * static_cast<float>(column), 1.0f - h * static_cast<float>(row + 1)},
                       {w * static_cast<float>(column + 1), 1.0f - h * static_cast<float>(row)});
      rect->SizeDelta = {-4.0f, -4.0f};  // a thin gap between swatches
      const glm::vec4 color = SwatchColor(column, row);
      auto* image = n->AddComponent<engine::Image>();
      image->Sprite = engine::UISprite::Rounded(6.0f);
      image->Color = color;
      auto* button = n->AddComponent<engine::Button>();
      // The colour is captured by value because the local ends with this pass of the loop.
      mSubscriptions += button->OnClick.Subscribe([this, color] { Pick(color); });
      mSwatches.push_back(button);
    }
  }
}

engine::Button* ColorPicker::Swatch(int column, int row) const {
  if (column < 0 || column >= COLUMNS || row < 0 || row >= ROWS) return nullptr;
  // Same order as the pushes in BuildSwatches: column 3 of row 2 is index 2 * 12 + 3 = 27.
  const std::size_t i = static_cast<std::size_t>(row * COLUMNS + column);
  return i < mSwatches.size() ? mSwatches[i] : nullptr;
}

void ColorPicker::SetInteractable(bool interactable) {
  for (engine::Button* b : mSwatches) b->Interactable = interactable;
}
