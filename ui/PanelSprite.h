#pragma once
// A picture of the panels: the procedural sprite and the colour it is drawn in.
// The looks are procedural, so a machine, pipe or gun picture is a shape plus its
// colour, and panels keep arrays of them to swap in the way they would swap art.
#include <glm/glm.hpp>

#include "platform/ui/Image.h"
#include "platform/ui/UISprite.h"

struct PanelSprite {
  engine::UISprite Sprite;
  glm::vec4 Color{1.0f};

  void ShowOn(engine::Image* image) const {
    if (!image) return;
    image->Sprite = Sprite;
    image->Color = Color;
  }
  bool operator==(const PanelSprite&) const = default;
};
