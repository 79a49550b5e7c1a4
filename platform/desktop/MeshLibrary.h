#pragma once
// The primitive meshes on the GPU, each drawn instanced: the per-instance data
// (transform, colour, material parameters) comes from one buffer that the mesh
// pass fills once a frame, and a draw names the range of instances it uses.
#include <epoxy/gl.h>

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/desktop/PrimitiveGeometry.h"
#include "platform/desktop/RenderStats.h"

namespace engine {

// One drawn copy of a mesh. Columns of the node's local-to-world matrix, the
// colour, and x: the rounding fraction, y: smoothness, z: 1 when unlit.
struct MeshInstance {
  glm::vec4 Model[4];
  glm::vec4 Color;
  glm::vec4 Params;
};

class MeshLibrary {
 public:
  static constexpr int MESH_COUNT = static_cast<int>(PrimitiveMesh::COUNT);
  // A slot is one mesh at one detail level.
  static constexpr int SLOT_COUNT = MESH_COUNT * PrimitiveGeometry::DETAIL_LEVELS;
  static int Slot(PrimitiveMesh mesh, int detail) {
    return static_cast<int>(mesh) * PrimitiveGeometry::DETAIL_LEVELS + detail;
  }

  MeshLibrary() = default;
  ~MeshLibrary();
  MeshLibrary(const MeshLibrary&) = delete;
  MeshLibrary& operator=(const MeshLibrary&) = delete;

  void Create();
  MeshShaping Shaping(int slot) const { return mMeshes[slot].Shaping; }
  // The slot's vertices and triangles as built (for drawing without instancing).
  const std::vector<MeshVertex>& Vertices(int slot) const { return mMeshes[slot].Vertices; }
  const std::vector<std::uint32_t>& Indices(int slot) const { return mMeshes[slot].Indices; }
  bool DoubleSided(int slot) const { return mMeshes[slot].DoubleSided; }
  // Draws `count` instances starting at `first` of the bound instance buffer.
  void Draw(int slot, GLuint instanceBuffer, int first, int count, RenderStats& stats) const;
  // The unit cube (for volumes such as shadow blobs), with its own instance layout.
  GLuint CubeVertexArray() const { return mCubeVao; }
  int CubeIndexCount() const { return mCubeIndexCount; }

 private:
  struct Gpu {
    GLuint Vao = 0, Vbo = 0, Ibo = 0;
    GLsizei IndexCount = 0;
    MeshShaping Shaping = MeshShaping::Rigid;
    bool DoubleSided = false;
    std::vector<MeshVertex> Vertices;
    std::vector<std::uint32_t> Indices;
  };
  Gpu mMeshes[SLOT_COUNT];
  GLuint mCubeVao = 0, mCubeVbo = 0, mCubeIbo = 0;
  int mCubeIndexCount = 0;
};

}  // namespace engine
