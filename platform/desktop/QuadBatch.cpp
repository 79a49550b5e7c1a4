/*
 * Draws quads as indexed triangles from a vertex array, a growing vertex buffer and an index
 * buffer whose contents depend only on how many quads it covers. Create has to run before Upload,
 * which leaves the vertex array bound.
 */
#include "platform/desktop/QuadBatch.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/desktop/GlBuffer.h"

namespace engine {

QuadBatch::~QuadBatch() {
  if (mVao) glDeleteVertexArrays(1, &mVao);
  if (mVbo) glDeleteBuffers(1, &mVbo);
  if (mIbo) glDeleteBuffers(1, &mIbo);
}

void QuadBatch::Create(GLuint attributeCount) {
  glGenVertexArrays(1, &mVao);
  glGenBuffers(1, &mVbo);
  glGenBuffers(1, &mIbo);
  glBindVertexArray(mVao);
  glBindBuffer(GL_ARRAY_BUFFER, mVbo);
  for (GLuint a = 0; a < attributeCount; ++a) glEnableVertexAttribArray(a);
  glBindVertexArray(0);
}

void QuadBatch::Upload(const void* vertices, std::size_t bytes, std::size_t quads) {
  glBindVertexArray(mVao);
  UploadGrowing(GL_ARRAY_BUFFER, mVbo, bytes, vertices, mVboCapacity);
  // Smaller batches reuse the indices as they are. Doubling keeps rebuilds rare: with room for 100
  // quads, a batch of 101 makes room for 200.
  if (quads > mIndexQuads) {
    mIndexQuads = std::max(quads, mIndexQuads * 2);
    std::vector<std::uint32_t> idx(mIndexQuads * 6);
    for (std::size_t q = 0; q < mIndexQuads; ++q) {
      const auto b = static_cast<std::uint32_t>(q * 4);
      // For q = 1, b is 4 and the triangles are 4, 5, 6 and 4, 6, 7. They share the first-to-third
      // diagonal, so corners must come in order around the quad.
      const std::uint32_t quad[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
      std::copy(quad, quad + 6, idx.begin() + static_cast<std::ptrdiff_t>(q * 6));
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)), idx.data(),
                 GL_STATIC_DRAW);
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mIbo);
}

}  // namespace engine
