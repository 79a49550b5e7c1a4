#pragma once
// The browser build's stand-in for libepoxy: the renderer is written against
// OpenGL 3.3 core through <epoxy/gl.h>; in the browser the same calls are
// WebGL2 (OpenGL ES 3.0) from emscripten's headers. The one difference the
// renderer meets is the shading language: its shaders are sent with a
// "#version 330 core" line, which becomes GLSL ES 3.00 with default precisions
// here, so the shaders keep one source.
#include <GLES3/gl3.h>

#include <cstring>

namespace cashpress_web {

inline void ShaderSourceEs(GLuint shader, GLsizei count, const GLchar* const* strings, const GLint* lengths) {
  static const char* const ES_HEADER =
      "#version 300 es\n"
      "precision highp float;\n"
      "precision highp int;\n"
      "precision highp sampler2D;\n"
      "precision highp sampler2DShadow;\n"
      "precision highp sampler2DArray;\n";
  constexpr int MAX_PARTS = 16;
  const GLchar* parts[MAX_PARTS];
  GLint sizes[MAX_PARTS];
  if (count <= 0 || count > MAX_PARTS) {
    glShaderSource(shader, count, strings, lengths);
    return;
  }
  for (GLsizei i = 0; i < count; ++i) {
    parts[i] = strings[i];
    sizes[i] = lengths ? lengths[i] : -1;
  }
  // Only a leading desktop version line is replaced; anything else is sent as it is.
  const char* first = parts[0];
  const char* desktop = "#version 330";
  if (first && std::strncmp(first, desktop, std::strlen(desktop)) == 0) {
    const char* rest = std::strchr(first, '\n');
    static thread_local char joined[1024];
    const std::size_t restLen = rest ? std::strlen(rest + 1) : 0;
    if (std::strlen(ES_HEADER) + restLen + 1 <= sizeof(joined)) {
      std::strcpy(joined, ES_HEADER);
      if (rest) std::strcat(joined, rest + 1);
      parts[0] = joined;
      sizes[0] = -1;
    }
  }
  glShaderSource(shader, count, parts, sizes);
}

}  // namespace cashpress_web

#define glShaderSource(shader, count, strings, lengths) \
  ::cashpress_web::ShaderSourceEs((shader), (count), (strings), (lengths))

// The version epoxy reports; a WebGL2 context is OpenGL ES 3.0.
inline int epoxy_gl_version() { return 30; }
inline bool epoxy_is_desktop_gl() { return false; }
