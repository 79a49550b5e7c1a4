#pragma once
// The creative tools' colour picker: a grid of swatches (twelve hues in four
// strengths, and a row of greys from white to black). A tap on a swatch
// reports its colour through OnColorPicked.
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace engine {
class Button;
class Scene;
}  // namespace engine

class ColorPicker : public engine::Component {
 public:
  static constexpr int COLUMNS = 12;
  static constexpr int ROWS = 5;

  engine::Event<const glm::vec4&> OnColorPicked;

  // The colour of a swatch; row ROWS - 1 holds the greys.
  static glm::vec4 SwatchColor(int column, int row);
  // Makes the swatches under the picker's node, filling its rect.
  void BuildSwatches(engine::Scene& scene);
  const std::vector<engine::Button*>& Swatches() const { return mSwatches; }
  // The swatch at (column, row), or null.
  engine::Button* Swatch(int column, int row) const;

  void Pick(const glm::vec4& color) { OnColorPicked.Raise(color); }
  void SetInteractable(bool interactable);

 private:
  std::vector<engine::Button*> mSwatches;
  engine::SubscriptionList mSubscriptions;
};
