#pragma once
// Axis-aligned rectangle in UI units, y up. Used for canvas units, screen pixels
// and a rect's own local units alike.
#include <glm/glm.hpp>

namespace engine {

struct UIRect {
  glm::vec2 Min{0.0f};
  glm::vec2 Max{0.0f};

  glm::vec2 Size() const { return Max - Min; }
  float Width() const { return Max.x - Min.x; }
  float Height() const { return Max.y - Min.y; }
  glm::vec2 Center() const { return (Min + Max) * 0.5f; }
  // Edges count as inside; a rect of negative size contains nothing.
  bool Contains(glm::vec2 p) const { return p.x >= Min.x && p.x <= Max.x && p.y >= Min.y && p.y <= Max.y; }
};

}  // namespace engine
