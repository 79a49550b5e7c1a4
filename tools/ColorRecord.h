#pragma once
// A colour as the creative tools store it ("CreativeBGColor", "CreativeFGColor"):
// the channels r, g, b and a, each 0 to 1.
#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "platform/json/JsonRecord.h"

struct ColorRecord {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;
  CP_JSON_FIELDS(r, g, b, a);

  static ColorRecord From(const glm::vec4& c) { return {c.r, c.g, c.b, c.a}; }
  glm::vec4 ToColor() const { return {r, g, b, a}; }
  // Every channel a number within 0..1 (a hand-edited store may hold anything).
  bool IsValid() const {
    for (float v : {r, g, b, a})
      if (!std::isfinite(v) || v < 0.0f || v > 1.0f) return false;
    return true;
  }
};
