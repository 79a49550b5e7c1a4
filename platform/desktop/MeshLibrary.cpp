/*
 * Builds every mesh slot once into static vertex and index buffers, together with a plain cube,
 * and draws ranges of instances from a buffer the caller owns. Create records the per-vertex
 * layout in each vertex array but leaves the per-instance pointers open; Draw fills them in on
 * each call, because they depend on the buffer and on the first instance. Creating, drawing and
 * destroying created buffers all need the GL context to be current.
 */
#include "platform/desktop/MeshLibrary.h"

#include <cstddef>

namespace engine {

MeshLibrary::~MeshLibrary() {
  // Handles stay zero until Create runs, so an object that was never created makes no GL calls
  // here.
  for (Gpu& g : mMeshes) {
    if (g.Vao) glDeleteVertexArrays(1, &g.Vao);
    if (g.Vbo) glDeleteBuffers(1, &g.Vbo);
    if (g.Ibo) glDeleteBuffers(1, &g.Ibo);
  }
  if (mCubeVao) glDeleteVertexArrays(1, &mCubeVao);
  if (mCubeVbo) glDeleteBuffers(1, &mCubeVbo);
  if (mCubeIbo) glDeleteBuffers(1, &mCubeIbo);
}

void MeshLibrary::Create() {
  for (int slot = 0; slot < SLOT_COUNT; ++slot) {
    // Undoes Slot(): with 3 detail levels, slot 7 would be mesh 2 at detail 1.
    const PrimitiveGeometry geo = PrimitiveGeometry::Build(
        static_cast<PrimitiveMesh>(slot / PrimitiveGeometry::DETAIL_LEVELS), slot % PrimitiveGeometry::DETAIL_LEVELS);
    Gpu& g = mMeshes[slot];
    g.Shaping = geo.Shaping;
    g.DoubleSided = geo.DoubleSided;
    g.IndexCount = static_cast<GLsizei>(geo.Indices.size());
    // These copies outlive the upload because Vertices() and Indices() hand them out for placing
    // meshes on the CPU.
    g.Vertices = geo.Vertices;
    g.Indices = geo.Indices;
    glGenVertexArrays(1, &g.Vao);
    glGenBuffers(1, &g.Vbo);
    glGenBuffers(1, &g.Ibo);
    glBindVertexArray(g.Vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.Vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(geo.Vertices.size() * sizeof(MeshVertex)),
                 geo.Vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, Position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, Normal)));
    // Locations 2 to 7 advance once per instance, not per vertex. Their pointers are set in Draw,
    // so a slot can't be drawn before that.
    for (int a = 2; a < 8; ++a) {
      glEnableVertexAttribArray(static_cast<GLuint>(a));
      glVertexAttribDivisor(static_cast<GLuint>(a), 1);
    }
    // The vertex array remembers this binding, so it has to be made while g.Vao is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.Ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(geo.Indices.size() * sizeof(std::uint32_t)),
                 geo.Indices.data(), GL_STATIC_DRAW);
  }

  // A bare cube for volumes, wound like the meshes.
  const PrimitiveGeometry cube = PrimitiveGeometry::Build(PrimitiveMesh::Box);
  mCubeIndexCount = static_cast<int>(cube.Indices.size());
  glGenVertexArrays(1, &mCubeVao);
  glGenBuffers(1, &mCubeVbo);
  glGenBuffers(1, &mCubeIbo);
  glBindVertexArray(mCubeVao);
  glBindBuffer(GL_ARRAY_BUFFER, mCubeVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(cube.Vertices.size() * sizeof(MeshVertex)),
               cube.Vertices.data(), GL_STATIC_DRAW);
  // Only the position is enabled; the stride steps over the normals, and the other locations are
  // left to whoever draws the cube.
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, Position)));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mCubeIbo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(cube.Indices.size() * sizeof(std::uint32_t)),
               cube.Indices.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
}

void MeshLibrary::Draw(int slot, GLuint instanceBuffer, int first, int count, RenderStats& stats) const {
  if (count <= 0) return;
  const Gpu& g = mMeshes[slot];
  glBindVertexArray(g.Vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  // GLES 3.0 has no base instance: the range is chosen by the attribute offsets.
  const std::size_t base = static_cast<std::size_t>(first) * sizeof(MeshInstance);
  // A matrix takes four locations, one per column. An instance is 96 bytes, so with first = 10
  // column 1 starts at 960 + 16 = 976.
  for (int c = 0; c < 4; ++c)
    glVertexAttribPointer(static_cast<GLuint>(2 + c), 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                          reinterpret_cast<const void*>(base + offsetof(MeshInstance, Model) + sizeof(glm::vec4) * c));
  glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                        reinterpret_cast<const void*>(base + offsetof(MeshInstance, Color)));
  glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                        reinterpret_cast<const void*>(base + offsetof(MeshInstance, Params)));
  glDrawElementsInstanced(GL_TRIANGLES, g.IndexCount, GL_UNSIGNED_INT, nullptr, count);
  ++stats.DrawCalls;
  // 36 indices and 5 instances count as 60 triangles; the cast comes before the multiplication so
  // that large counts don't overflow an int.
  stats.MeshTriangles += static_cast<long long>(g.IndexCount / 3) * count;
}

}  // namespace engine
