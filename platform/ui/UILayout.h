#pragma once
// A resolved rect transform: the node's rect in its own units (pivot at the
// origin) and the 2D affine matrix from those units to canvas units. Rotation
// and scale of the node are in the matrix, so a rotated or scaled element is
// hit-tested and drawn exactly as it appears.
#include <cmath>
#include <glm/glm.hpp>

#include "platform/ui/UIRect.h"

namespace engine {

struct UILayout {
  glm::mat3 ToCanvas{1.0f};
  UIRect Rect;

  glm::vec2 LocalToCanvas(glm::vec2 p) const { return glm::vec2(ToCanvas * glm::vec3(p, 1.0f)); }
  // A node scaled to nothing can be neither seen nor touched.
  bool Degenerate() const {
    const float det = ToCanvas[0][0] * ToCanvas[1][1] - ToCanvas[1][0] * ToCanvas[0][1];
    return !(std::abs(det) > 1e-12f);
  }
  bool CanvasToLocal(glm::vec2 canvasPoint, glm::vec2& local) const {
    if (Degenerate()) return false;
    local = glm::vec2(glm::inverse(ToCanvas) * glm::vec3(canvasPoint, 1.0f));
    return true;
  }
  // Corners in canvas units: bottom-left, top-left, top-right, bottom-right.
  void CanvasCorners(glm::vec2 out[4]) const {
    out[0] = LocalToCanvas(Rect.Min);
    out[1] = LocalToCanvas({Rect.Min.x, Rect.Max.y});
    out[2] = LocalToCanvas(Rect.Max);
    out[3] = LocalToCanvas({Rect.Max.x, Rect.Min.y});
  }
  UIRect CanvasBounds() const {
    glm::vec2 c[4];
    CanvasCorners(c);
    UIRect r{c[0], c[0]};
    for (int i = 1; i < 4; ++i) {
      r.Min = glm::min(r.Min, c[i]);
      r.Max = glm::max(r.Max, c[i]);
    }
    return r;
  }
};

}  // namespace engine
