#pragma once
// Draws a primitive mesh with a material. The desktop backend reads these; the
// game only sets meshes, materials and colour overrides.
#include <glm/glm.hpp>
#include <string>

#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace engine {

enum class PrimitiveMesh : int { Box, RoundedBox, Cylinder, Sphere, Capsule, Cone, Quad, Plane, COUNT };

class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  MeshRenderer(PrimitiveMesh mesh, const Material* material) : Mesh(mesh), SharedMaterial(material) {}

  PrimitiveMesh Mesh = PrimitiveMesh::Box;
  const Material* SharedMaterial = nullptr;
  bool CastShadows = true;
  // Rounded box corner radius as a fraction of the smallest side.
  float Roundness = 0.15f;

  // Per-renderer colour override by property name ("_BaseColor", "_Color",
  // "_Top", "_Bottom"). An unknown name is ignored and reported false.
  bool SetColor(const std::string& property, const glm::vec4& color);
  void SetColor(ColorProperty p, const glm::vec4& color);
  // The override when set, else the material's value, else white.
  glm::vec4 GetColor(ColorProperty p = ColorProperty::BaseColor) const;
  bool HasOverride(ColorProperty p) const { return mOverridden & (1u << static_cast<int>(p)); }
  void ClearOverrides() { mOverridden = 0; }
  // Swapping the material keeps the overrides, as a property block would.
  void SetMaterial(const Material* m) { SharedMaterial = m; }
  // The colour the renderer shows: the base colour, or "_Color" when only it is set.
  glm::vec4 DisplayColor() const;

 private:
  glm::vec4 mOverrides[static_cast<int>(ColorProperty::COUNT)] = {};
  unsigned mOverridden = 0;
};

// A renderer whose mesh a rig deforms; drawn as its primitive here.
class SkinnedMeshRenderer : public MeshRenderer {
 public:
  using MeshRenderer::MeshRenderer;
};

}  // namespace engine
