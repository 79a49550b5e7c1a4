#pragma once
// The confetti effects of the game: three bursts (a narrow directional jet, an
// all-round explosion, a two-second fountain) in six palettes. Each template
// makes one node per palette colour, each with its own particle system, so a
// burst mixes its colours; the root node carries the first colour's system and
// every system plays on its own when the copy appears.
#include <glm/glm.hpp>
#include <span>
#include <vector>

#include "core/enums/ConfettiColors.h"
#include "core/enums/ConfettiTypes.h"
#include "platform/core/Template.h"

class Confetti;

class ConfettiTemplates {
 public:
  ConfettiTemplates() = delete;

  static constexpr int COLOR_COUNT = 6;

  static engine::Template Make(ConfettiTypes type, ConfettiColors color);
  // The six effects of one burst type, in ConfettiColors order.
  static std::vector<engine::Template> MakeList(ConfettiTypes type);
  // Fills the Directional, Explosion and Fountain lists of the component.
  static void Fill(Confetti& confetti);
  // The paper colours of a palette.
  static std::span<const glm::vec4> Palette(ConfettiColors color);
};
