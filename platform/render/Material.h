#pragma once
// A shared material: a name, a base colour, named colour properties and whether
// it is drawn transparent. Renderers refer to materials; per-renderer colour
// overrides live on the renderer, so tinting one object never tints its siblings.
#include <glm/glm.hpp>
#include <string>

namespace engine {

enum class ColorProperty : int { BaseColor = 0, Color = 1, Top = 2, Bottom = 3, COUNT = 4 };

// "_BaseColor", "_Color", "_Top", "_Bottom" -> property; false for any other name.
bool ParseColorProperty(const std::string& name, ColorProperty& out);
const char* ColorPropertyName(ColorProperty p);

struct Material {
  std::string Name;
  glm::vec4 Colors[static_cast<int>(ColorProperty::COUNT)] = {glm::vec4(1), glm::vec4(1), glm::vec4(1), glm::vec4(1)};
  bool Transparent = false;
  float Smoothness = 0.3f;
  bool Unlit = false;

  Material() = default;
  Material(std::string name, const glm::vec4& base, bool transparent = false)
      : Name(std::move(name)), Transparent(transparent) {
    Colors[0] = base;
    Colors[1] = base;
  }
  const glm::vec4& GetColor(ColorProperty p) const { return Colors[static_cast<int>(p)]; }
  void SetColor(ColorProperty p, const glm::vec4& c) { Colors[static_cast<int>(p)] = c; }
};

}  // namespace engine
