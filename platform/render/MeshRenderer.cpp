/*
 * Stores colour overrides in an array beside a bit mask that marks the entries in use, so a lookup
 * falls from override to material to white.
 */
#include "platform/render/MeshRenderer.h"

namespace engine {

bool MeshRenderer::SetColor(const std::string& property, const glm::vec4& color) {
  ColorProperty p;
  if (!ParseColorProperty(property, p)) return false;
  SetColor(p, color);
  return true;
}

void MeshRenderer::SetColor(ColorProperty p, const glm::vec4& color) {
  mOverrides[static_cast<int>(p)] = color;
  mOverridden |= 1u << static_cast<int>(p);
}

glm::vec4 MeshRenderer::GetColor(ColorProperty p) const {
  if (HasOverride(p)) return mOverrides[static_cast<int>(p)];
  if (SharedMaterial) return SharedMaterial->GetColor(p);
  return glm::vec4(1.0f);
}

glm::vec4 MeshRenderer::DisplayColor() const {
  // With only Color overridden the mask is 2 and that tint hides the material's base colour.
  if (!HasOverride(ColorProperty::BaseColor) && HasOverride(ColorProperty::Color))
    return GetColor(ColorProperty::Color);
  return GetColor(ColorProperty::BaseColor);
}

}  // namespace engine
