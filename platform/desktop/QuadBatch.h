#pragma once
// The GPU side of a batch of quads (four vertices each): a vertex array, a
// vertex buffer that grows when needed and a shared index buffer of quads.
// The UI and the world-text passes draw through one each.
#include <epoxy/gl.h>

#include <cstddef>

namespace engine {

class QuadBatch {
 public:
  QuadBatch() = default;
  ~QuadBatch();
  QuadBatch(const QuadBatch&) = delete;
  QuadBatch& operator=(const QuadBatch&) = delete;

  // Makes the objects and enables attributes 0 .. attributeCount - 1.
  void Create(GLuint attributeCount);
  // Binds the batch and uploads the vertices of `quads` quads; the vertex
  // buffer stays bound so the caller sets its attribute pointers next.
  void Upload(const void* vertices, std::size_t bytes, std::size_t quads);

 private:
  GLuint mVao = 0, mVbo = 0, mIbo = 0;
  std::size_t mVboCapacity = 0;
  std::size_t mIndexQuads = 0;
};

}  // namespace engine
