#pragma once

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>

namespace engine {

// Writes `bytes` at the start of a dynamic buffer (bound to `target` on return).
// The buffer grows, to at least twice its size, only when they do not fit:
// reallocating every frame costs software GL page faults.
inline void UploadGrowing(GLenum target, GLuint buffer, std::size_t bytes, const void* data, std::size_t& capacity) {
  glBindBuffer(target, buffer);
  if (bytes > capacity) {
    capacity = std::max(bytes, capacity * 2);
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace engine
