#pragma once
// Vertex data of the primitive meshes. Every primitive fills the unit box
// centred on its node (-0.5..0.5 on each axis) at scale 1, so a node's scale is
// the object's size: a box of scale (2, 1, 4) is 2 wide, 1 high and 4 long.
//   Box, RoundedBox: the unit cube.       Sphere: diameter 1.
//   Cylinder: diameter 1, height 1 (y).   Cone: base diameter 1 at y = -0.5, tip at +0.5.
//   Capsule: diameter = the smaller of the x and z sizes, total height = the y size
//            (scale (1, 2, 1) is the usual pill; the caps stay round when stretched).
//   Quad: 1 x 1 in the xy plane, facing -z (towards a camera that looks along +z).
//   Plane: 1 x 1 in the xz plane, facing +y.
//
// RoundedBox and Capsule are shaped in the vertex shader from the object's scale
// so that stretching keeps their corners round: for those meshes Position holds
// the corner's sign (each component +-0.5) and Normal the direction on the
// rounding sphere; the shader places the vertex at
//   sign * (size / 2 - radius) + direction * radius.
// Triangles wind so that cross(b - a, c - a) points out of the surface.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/render/MeshRenderer.h"

namespace engine {

struct MeshVertex {
  glm::vec3 Position;
  glm::vec3 Normal;
};

enum class MeshShaping : int { Rigid = 0, RoundedBox = 1, Capsule = 2 };

struct PrimitiveGeometry {
  std::vector<MeshVertex> Vertices;
  std::vector<std::uint32_t> Indices;
  MeshShaping Shaping = MeshShaping::Rigid;
  bool DoubleSided = false;  // flat meshes are seen from both sides

  // detail 0 is the full mesh, 1 a lighter one, 2 a coarse one for objects a
  // few pixels tall (software rasterisers shade every vertex of every instance).
  static constexpr int DETAIL_LEVELS = 3;
  static PrimitiveGeometry Build(PrimitiveMesh mesh, int detail = 0);
  static MeshShaping ShapingOf(PrimitiveMesh mesh);

  // Where a vertex ends up for an object of `size` (the node's scale) and a
  // rounding radius; the same formula as the vertex shader, for tests and
  // bounds.
  static glm::vec3 Place(const MeshVertex& v, MeshShaping shaping, glm::vec3 size, float radius);
  // The rounding radius the shader uses for a renderer's Roundness fraction.
  static float RoundingRadius(MeshShaping shaping, glm::vec3 size, float roundness);
};

}  // namespace engine
